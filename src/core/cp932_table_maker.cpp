// Writes code page 932's tables, as glibc's iconv "CP932" (Microsoft's table)
// answers for every byte, every pair of bytes and every UTF-16 unit, as C++
// source. It runs at build time, so the program decodes and encodes by table
// look-up and never loads iconv's CP932 module at all.
//
// Usage: cp932_table_maker OUTPUT.inc
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char16_t kNoCharacter = 0xFFFF;  // a noncharacter: no byte maps to it
constexpr std::uint16_t kNoCode = 0xFFFF;  // no trail byte is 0xFF, so no pair is this

struct Answer {
    std::string bytes;   // what came out
    bool failed = true;  // nothing, or not all of the input, converted
    bool incomplete = false;
};

Answer Ask(iconv_t cd, const std::string& input) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[8];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    Answer answer;
    answer.incomplete = rc == static_cast<std::size_t>(-1) && errno == EINVAL;
    answer.failed = rc == static_cast<std::size_t>(-1) || inLeft != 0;
    answer.bytes.assign(buffer, out);
    return answer;
}

char16_t OneCharacter(const Answer& answer) {
    if (answer.failed || answer.bytes.size() != 2) {
        return kNoCharacter;
    }
    return static_cast<char16_t>(static_cast<unsigned char>(answer.bytes[0]) |
                                 (static_cast<unsigned char>(answer.bytes[1]) << 8));
}

template <typename Row>
void WriteRows(std::ofstream& out, const char* type, const char* name,
               const std::vector<Row>& rows) {
    out << "constexpr " << type << ' ' << name << "[][256] = {\n";
    for (const Row& row : rows) {
        out << "    {";
        for (std::size_t i = 0; i < row.size(); ++i) {
            out << (i % 16 == 0 ? "\n        " : " ") << static_cast<unsigned>(row[i]) << ',';
        }
        out << "\n    },\n";
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: cp932_table_maker OUTPUT.inc\n", stderr);
        return 2;
    }
    const iconv_t decoder = iconv_open("UTF-16LE", "CP932");
    const iconv_t encoder = iconv_open("CP932", "UTF-16LE");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1)) {
        std::fputs("cp932_table_maker: this C library's iconv has no CP932\n", stderr);
        return 1;
    }

    // Decoding: a character for each single byte, and for each lead byte (a
    // byte iconv finds incomplete alone) a row of characters by trail byte.
    std::array<char16_t, 256> single{};
    std::array<int, 256> leadRow{};
    std::vector<std::array<char16_t, 256>> pairs;
    for (int b = 0; b < 256; ++b) {
        const std::string lead(1, static_cast<char>(b));
        const Answer answer = Ask(decoder, lead);
        single[b] = OneCharacter(answer);
        leadRow[b] = -1;
        if (single[b] != kNoCharacter || !answer.incomplete) {
            continue;
        }
        leadRow[b] = static_cast<int>(pairs.size());
        auto& row = pairs.emplace_back();
        for (int t = 0; t < 256; ++t) {
            row[t] = OneCharacter(Ask(decoder, lead + static_cast<char>(t)));
        }
    }

    // Encoding: for each UTF-16 unit outside the surrogates, its one or two
    // bytes (a pair as lead << 8 | trail), in rows by the unit's high byte;
    // rows with no code in them are left out.
    std::array<int, 256> encodeRow{};
    std::vector<std::array<std::uint16_t, 256>> codes;
    for (int high = 0; high < 256; ++high) {
        std::array<std::uint16_t, 256> row{};
        bool any = false;
        for (int low = 0; low < 256; ++low) {
            const int unit = high << 8 | low;
            row[low] = kNoCode;
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                continue;
            }
            const Answer answer =
                Ask(encoder, std::string{static_cast<char>(low), static_cast<char>(high)});
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint16_t>(static_cast<unsigned char>(answer.bytes[i]));
            };
            if (answer.failed || answer.bytes.empty() || answer.bytes.size() > 2) {
                continue;
            }
            row[low] = answer.bytes.size() == 1
                           ? byte(0)
                           : static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
            any = true;
        }
        encodeRow[high] = -1;
        if (any) {
            encodeRow[high] = static_cast<int>(codes.size());
            codes.push_back(row);
        }
    }
    iconv_close(decoder);
    iconv_close(encoder);

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made at build time by cp932_table_maker from glibc's iconv \"CP932\".\n";
    out << "constexpr char16_t kSingle[256] = {";
    for (int b = 0; b < 256; ++b) {
        out << (b % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(single[b]) << ',';
    }
    out << "\n};\nconstexpr signed char kLeadRow[256] = {";
    for (int b = 0; b < 256; ++b) {
        out << (b % 16 == 0 ? "\n    " : " ") << leadRow[b] << ',';
    }
    out << "\n};\n";
    WriteRows(out, "char16_t", "kPairs", pairs);
    out << "constexpr short kEncodeRow[256] = {";
    for (int h = 0; h < 256; ++h) {
        out << (h % 16 == 0 ? "\n    " : " ") << encodeRow[h] << ',';
    }
    out << "\n};\n";
    WriteRows(out, "std::uint16_t", "kCodes", codes);
    out.close();
    if (!out) {
        std::fprintf(stderr, "cp932_table_maker: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
