#include "core/cp932.h"

#include <cstdio>

namespace mokulo {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscapedByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

}  // namespace

char16_t FoldForCp932(char16_t c) {
    switch (c) {
        case 0x301C:
            return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
        case 0x2016:
            return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x2212:
            return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x00A2:
            return 0xFFE0;  // CENT SIGN -> FULLWIDTH CENT SIGN
        case 0x00A3:
            return 0xFFE1;  // POUND SIGN -> FULLWIDTH POUND SIGN
        case 0x00AC:
            return 0xFFE2;  // NOT SIGN -> FULLWIDTH NOT SIGN
        case 0x2014:
            return 0x2015;  // EM DASH -> HORIZONTAL BAR
        default:
            return c;
    }
}

std::u16string DecodeCp932(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += cp932_os::DecodePrefix(bytes.substr(i), out);
        if (i < bytes.size()) {
            // Not a character of the code page: keep the byte itself.
            out.push_back(
                static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

Cp932Encoded EncodeCp932(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::string one;
    std::u16string back;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (IsEscapedByte(c)) {
            out.push_back(static_cast<char>(c - kEscapeBase));
            continue;
        }
        std::size_t length = 1;
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            length = 2;
        }
        const char16_t folded = length == 1 ? FoldForCp932(c) : c;
        const std::u16string_view character =
            length == 1 ? std::u16string_view(&folded, 1) : text.substr(i, 2);
        one.clear();
        back.clear();
        bool ok = !IsHighSurrogate(c) && !IsLowSurrogate(c) && cp932_os::EncodeOne(character, one);
        // Only an exact round trip counts: the OS may map a character it lacks
        // to a look-alike (U+00A5 YEN SIGN to the backslash byte, for one).
        ok = ok && cp932_os::DecodePrefix(one, back) == one.size() && back == character;
        if (!ok) {
            char32_t code = c;
            if (length == 2) {
                code =
                    0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            }
            return Cp932Unencodable{code, i};
        }
        out += one;
        i += length - 1;
    }
    return out;
}

std::u16string UnencodableMessage(const Cp932Unencodable& error) {
    std::u16string shown;
    if (error.character < 0x10000) {
        shown.push_back(static_cast<char16_t>(error.character));
    } else {
        const char32_t v = error.character - 0x10000;
        shown.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        shown.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.character));
    const std::string codeText(code);
    return u"「" + shown + u"」(" + std::u16string(codeText.begin(), codeText.end()) +
           u") はシフトJISで保存できない文字です。" + u"\r" +
           u"この文字を別の文字に置き換えてください。";
}

}  // namespace mokulo
