// Code page 932 through the Windows conversion calls.
#include <windows.h>

#include "core/cp932.h"

namespace mokulo::cp932_os {

namespace {
constexpr UINT kCodePage = 932;

// Length in bytes of the character that starts at bytes[0], or 0 when the
// bytes cannot start one.
std::size_t CharacterLength(std::string_view bytes) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    // A lead byte needs its trail byte; with none left this gives 0, so DecodePrefix stops and the
    // caller keeps the cut-off byte.
    if (IsDBCSLeadByteEx(kCodePage, b)) {
        return bytes.size() >= 2 ? 2 : 0;
    }
    return 1;
}
}  // namespace

std::size_t DecodePrefix(std::string_view bytes, std::u16string& out) {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const std::size_t length = CharacterLength(bytes.substr(used));
        if (length == 0) {
            break;
        }
        wchar_t wide[4];
        // One character per call, and MB_ERR_INVALID_CHARS turns an invalid pair into a failure
        // instead of a default character, so the loop stops with `used` at the last good boundary.
        const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data() + used,
                                          static_cast<int>(length), wide, 4);
        if (n <= 0) {
            break;
        }
        out.append(reinterpret_cast<const char16_t*>(wide), static_cast<std::size_t>(n));
        used += length;
    }
    return used;
}

bool EncodeOne(std::u16string_view character, std::string& out) {
    char buffer[8];
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS plus the usedDefault check make a missing character fail instead of
    // turning into a look-alike or the default byte.
    const int n = WideCharToMultiByte(
        kCodePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(character.data()),
        static_cast<int>(character.size()), buffer, sizeof buffer, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) {
        return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
    return true;
}

}  // namespace mokulo::cp932_os
