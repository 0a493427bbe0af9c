// The code page conversion under the stamp files: decoding any bytes and
// encoding the text again gives the bytes back, undecodable bytes included,
// and encoding either succeeds and decodes back or names a character that
// truly cannot be encoded.
#include "core/cp932.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

// Lead bytes of the codes that code page 932 holds twice (NEC's row 13 and
// the IBM extensions, NEC's selection of those): such a character is written
// back in the one form Windows writes, so only there may the bytes change.
bool MayBeRewritten(unsigned char lead) {
    return lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA;
}

bool IsKeptByte(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

void CheckDecode(std::string_view bytes) {
    const std::u16string text = DecodeCp932(bytes);
    const Cp932Encoded encoded = EncodeCp932(text);
    FUZZ_REQUIRE(std::holds_alternative<std::string>(encoded));
    const std::string& back = std::get<std::string>(encoded);
    FUZZ_REQUIRE(back.size() == bytes.size());
    FUZZ_REQUIRE(DecodeCp932(back) == text);
    // Walk the text, each character over its bytes; every difference must be
    // one character written in its other form.
    std::size_t at = 0;
    for (char16_t c : text) {
        std::size_t length = 1;
        if (!IsKeptByte(c)) {
            const Cp932Encoded alone = EncodeCp932(std::u16string(1, c));
            FUZZ_REQUIRE(std::holds_alternative<std::string>(alone));
            length = std::get<std::string>(alone).size();
        }
        FUZZ_REQUIRE(at + length <= bytes.size());
        const std::string_view was = bytes.substr(at, length);
        const std::string_view is = std::string_view(back).substr(at, length);
        if (was != is) {
            FUZZ_REQUIRE(length == 2 && MayBeRewritten(static_cast<unsigned char>(was[0])));
            FUZZ_REQUIRE(DecodeCp932(was) == std::u16string(1, c));
        }
        at += length;
    }
    FUZZ_REQUIRE(at == bytes.size());
}

void CheckEncode(const std::u16string& text) {
    const Cp932Encoded encoded = EncodeCp932(text);
    if (const auto* bytes = std::get_if<std::string>(&encoded)) {
        std::u16string folded = text;
        for (char16_t& c : folded) {
            c = FoldForCp932(c);
        }
        FUZZ_REQUIRE(DecodeCp932(*bytes) == folded);
        return;
    }
    // The refusal names the first character that cannot be encoded: all
    // before it can, and it cannot on its own, or it is a kept byte that
    // would read back as part of a character with what follows it.
    const Cp932Unencodable& error = std::get<Cp932Unencodable>(encoded);
    FUZZ_REQUIRE(error.position < text.size());
    FUZZ_REQUIRE(std::holds_alternative<std::string>(
        EncodeCp932(std::u16string_view(text).substr(0, error.position))));
    const std::size_t length = error.character >= 0x10000 ? 2 : 1;
    FUZZ_REQUIRE(IsKeptByte(error.character) ||
                 std::holds_alternative<Cp932Unencodable>(
                     EncodeCp932(std::u16string_view(text).substr(error.position, length))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    CheckDecode(bytes);
    CheckEncode(fuzz::TextOf(bytes));
    return 0;
}
