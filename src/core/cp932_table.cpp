// Code page 932 by table look-up. The tables are glibc's iconv "CP932"
// (Microsoft's table) as it answers for every byte, every pair of bytes and
// every UTF-16 unit, written out at build time by cp932_table_maker: the
// program never loads iconv's module, and a character costs one look-up.
#include <cstdint>
#include <iterator>

#include "core/cp932.h"

namespace mokulo::cp932_os {

namespace {

#include "cp932_tables.inc"

constexpr char16_t kNoCharacter = 0xFFFF;
constexpr std::uint16_t kNoCode = 0xFFFF;

}  // namespace

std::size_t DecodePrefix(std::string_view bytes, std::u16string& out) {
    // Characters go to the text a block at a time: one append per character
    // was most of a large body's decoding.
    char16_t block[1024];
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = kSingle[b];
        std::size_t length = 1;
        if (c == kNoCharacter) {
            const int lead = kLeadRow[b];
            if (lead < 0 || i + 1 == bytes.size()) {
                break;  // not a character, or a lead byte cut off: the caller's to keep
            }
            c = kPairs[lead][static_cast<unsigned char>(bytes[i + 1])];
            if (c == kNoCharacter) {
                break;
            }
            length = 2;
        }
        block[used++] = c;
        i += length;
        if (used == std::size(block)) {
            out.append(block, used);
            used = 0;
        }
    }
    out.append(block, used);
    return i;
}

bool EncodeOne(std::u16string_view character, std::string& out) {
    if (character.size() != 1) {
        return false;  // beyond the BMP: nothing there in code page 932
    }
    const char16_t unit = character[0];
    const int row = kEncodeRow[unit >> 8];
    if (row < 0) {
        return false;
    }
    const std::uint16_t code = kCodes[row][unit & 0xFF];
    if (code == kNoCode) {
        return false;
    }
    if (code > 0xFF) {
        out.push_back(static_cast<char>(code >> 8));
    }
    out.push_back(static_cast<char>(code & 0xFF));
    return true;
}

}  // namespace mokulo::cp932_os
