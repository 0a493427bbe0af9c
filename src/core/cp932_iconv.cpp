// Code page 932 through glibc's iconv, whose "CP932" table is Microsoft's.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <vector>

#include "core/cp932.h"

namespace mokulo::cp932_os {

namespace {

// One conversion descriptor per direction and thread; opening one costs far
// more than a conversion, and a descriptor carries state so it is not shared.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  private:
    iconv_t cd_;
};

Converter& Encoder() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

// Code page 932 maps each single byte and each pair of a lead byte and a
// trail byte to one character, whatever stands around it, so iconv is asked
// once about every byte and every pair (under a millisecond) and its answers
// are kept: decoding a body then costs a table look-up a character, where
// iconv's layers took most of a large stamp's click.
constexpr char16_t kNoCharacter = 0xFFFF;  // a noncharacter: no byte maps to it

struct DecodeTable {
    char16_t single[256];
    signed char leadIndex[256];  // row in pairs, or -1
    std::vector<std::array<char16_t, 256>> pairs;
};

// One character from iconv, or kNoCharacter; `incomplete` tells a lead byte.
char16_t AskIconv(iconv_t cd, const char* bytes, std::size_t size, bool* incomplete = nullptr) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = size;
    char buffer[8];
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    if (incomplete != nullptr) {
        *incomplete = rc == static_cast<std::size_t>(-1) && errno == EINVAL;
    }
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || o - buffer != 2) {
        return kNoCharacter;
    }
    return static_cast<char16_t>(static_cast<unsigned char>(buffer[0]) |
                                 (static_cast<unsigned char>(buffer[1]) << 8));
}

DecodeTable BuildTable() {
    DecodeTable table;
    std::fill(std::begin(table.single), std::end(table.single), kNoCharacter);
    std::fill(std::begin(table.leadIndex), std::end(table.leadIndex), -1);
    Converter conv("UTF-16LE", "CP932");
    if (!conv.ok()) {
        return table;  // decodes nothing: every byte is kept as it is
    }
    for (int b = 0; b < 256; ++b) {
        const char lead = static_cast<char>(b);
        bool incomplete = false;
        table.single[b] = AskIconv(conv.get(), &lead, 1, &incomplete);
        if (table.single[b] != kNoCharacter || !incomplete) {
            continue;
        }
        table.leadIndex[b] = static_cast<signed char>(table.pairs.size());
        auto& row = table.pairs.emplace_back();
        for (int t = 0; t < 256; ++t) {
            const char pair[2] = {lead, static_cast<char>(t)};
            row[t] = AskIconv(conv.get(), pair, 2);
        }
    }
    return table;
}

const DecodeTable& Table() {
    static const DecodeTable table = BuildTable();
    return table;
}

}  // namespace

std::size_t DecodePrefix(std::string_view bytes, std::u16string& out) {
    const DecodeTable& table = Table();
    // Characters go to the text a block at a time: one append per character
    // was most of a large body's decoding.
    char16_t block[1024];
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = table.single[b];
        std::size_t length = 1;
        if (c == kNoCharacter) {
            const int lead = table.leadIndex[b];
            if (lead < 0 || i + 1 == bytes.size()) {
                break;  // not a character, or a lead byte cut off: the caller's to keep
            }
            c = table.pairs[lead][static_cast<unsigned char>(bytes[i + 1])];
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
    Converter& conv = Encoder();
    if (!conv.ok()) {
        return false;
    }
    char input[8];
    std::size_t inLeft = 0;
    for (char16_t u : character) {
        input[inLeft++] = static_cast<char>(u & 0xFF);
        input[inLeft++] = static_cast<char>(u >> 8);
    }
    char* in = input;
    char buffer[8];
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(conv.get(), &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
        return false;
    }
    out.append(buffer, o);
    return true;
}

}  // namespace mokulo::cp932_os
