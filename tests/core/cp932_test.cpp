#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

std::string Encoded(std::u16string_view text) {
    Cp932Encoded result = EncodeCp932(text);
    if (auto* error = std::get_if<Cp932Unencodable>(&result)) {
        ADD_FAILURE() << "cannot encode U+" << std::hex << static_cast<unsigned>(error->character);
        return {};
    }
    return std::get<std::string>(result);
}

TEST(Cp932, ShiftJisFixtureDecodesAndEncodesBackByteForByte) {
    const std::string bytes = test::ReadBytes(MOKULO_FIXTURE_DIR "/two_lines_sjis.txt");
    // 表 and ソ end in the byte 0x5C: a reader that splits characters or takes
    // that byte for a backslash breaks them.
    const std::u16string text = DecodeCp932(bytes);
    EXPECT_EQ(ToUtf8(text), "表示～テスト\r\n２行目ソ\r\n");
    EXPECT_EQ(Encoded(text), bytes);
}

TEST(Cp932, LookAlikesFoldToWhatTheCodePageHolds) {
    struct Case {
        char16_t given;
        const char* bytes;
    };
    const Case cases[] = {
        {0x301C, "\x81\x60"}, {0xFF5E, "\x81\x60"},  // wave dash, fullwidth tilde
        {0x2016, "\x81\x61"}, {0x2225, "\x81\x61"},  // double vertical line
        {0x2212, "\x81\x7C"}, {0xFF0D, "\x81\x7C"},  // minus sign
        {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"},
        {0x2014, "\x81\x5C"}, {0x2015, "\x81\x5C"},  // em dash, horizontal bar
        {0x00A5, "\x81\x8F"}, {0xFFE5, "\x81\x8F"},  // yen sign, as a JIS keyboard types it
        {0x203E, "\x81\x50"}, {0xFFE3, "\x81\x50"},  // overline, fullwidth macron
        {u'\\', "\x5C"},      {u'~', "\x7E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encoded(std::u16string(1, c.given)), c.bytes) << std::hex << int(c.given);
    }
}

TEST(Cp932, CharacterTheCodePageCannotHoldIsAnErrorThatNamesIt) {
    struct Case {
        std::u16string text;
        char32_t character;
        std::size_t position;
    };
    const Case cases[] = {
        {u"ab\u00A9c", 0x00A9, 2},     // copyright sign: a best fit would give "c"
        {u"caf\u00E9", 0x00E9, 3},     // e acute
        {u"x\U0001F600", 0x1F600, 1},  // an emoji, a surrogate pair
        {u"\u4E02", 0x4E02, 0},        // a kanji outside JIS
        {std::u16string(1, char16_t(0xD800)), 0xD800, 0},  // a lone high surrogate
    };
    for (const auto& c : cases) {
        Cp932Encoded result = EncodeCp932(c.text);
        ASSERT_TRUE(std::holds_alternative<Cp932Unencodable>(result)) << ToUtf8(c.text);
        const auto& error = std::get<Cp932Unencodable>(result);
        EXPECT_EQ(error.character, c.character);
        EXPECT_EQ(error.position, c.position);
    }
    const std::string message = ToUtf8(UnencodableMessage({0x00E9, 3}));
    EXPECT_NE(message.find("「é」"), std::string::npos) << message;
    EXPECT_NE(message.find("U+00E9"), std::string::npos) << message;
}

TEST(Cp932, UndecodableBytesSurviveARoundTrip) {
    const std::string cases[] = {
        "\x80",                // no character
        "ab\xA0\xFD\xFE\xFF",  // bytes no text uses
        "\x81",                // a lead byte cut off at the end
        "\x81\x20x",           // a lead byte whose trail is no trail
        "\x95\x5C\x81",        // a good character, then a cut one
        // A lead byte before IBM's code of "∵", which is written back as the
        // other code 0x81E6: the kept 0x81 would make a character with it.
        "\x81\xFA\x5B",
        // The same with the last lead byte of the code page.
        "\xFC\xFA\x5B",
    };
    for (const std::string& bytes : cases) {
        const std::u16string text = DecodeCp932(bytes);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(Encoded(text), bytes);
    }
}

TEST(Cp932, KeptBytesThatWouldReadBackAsACharacterAreRefused) {
    struct Case {
        std::u16string text;
        std::size_t position;
    };
    // Each kept byte alone is fine; side by side, as an edit can leave them,
    // they would be saved as a character the text does not hold.
    const Case cases[] = {
        {u"\xDC82\xDCA0", 0},        // 0x82 0xA0 is "あ"
        {u"ab\xDC81\x41", 2},        // 0x81 0x41 is "、"
        {u"\xDC82\xDCA0\u00E9", 0},  // named before a later unencodable "é"
    };
    for (const auto& c : cases) {
        Cp932Encoded result = EncodeCp932(c.text);
        ASSERT_TRUE(std::holds_alternative<Cp932Unencodable>(result)) << ToUtf8(c.text);
        EXPECT_EQ(std::get<Cp932Unencodable>(result).position, c.position);
        EXPECT_EQ(std::get<Cp932Unencodable>(result).character, c.text[c.position]);
    }
}

TEST(Cp932, ACharacterWithTwoCodesComesBackInTheFormWindowsWrites) {
    struct Case {
        const char* bytes;
        char16_t character;
        const char* written;
    };
    const Case cases[] = {
        {"\xED\x40", 0x7E8A, "\xFA\x5C"},  // NEC's selection of IBM kanji
        {"\x87\x90", 0x2252, "\x81\xE0"},  // NEC row 13 "≒"
        {"\xFA\x4A", 0x2160, "\x87\x54"},  // IBM "Ⅰ"
    };
    for (const auto& c : cases) {
        const std::u16string text = DecodeCp932(c.bytes);
        EXPECT_EQ(text, std::u16string(1, c.character)) << std::hex << int(c.character);
        EXPECT_EQ(Encoded(text), c.written) << std::hex << int(c.character);
    }
}

TEST(Cp932, UserDefinedAreaRoundTrips) {
    const std::string bytes = "\xF0\x40\xF9\xFC";
    EXPECT_EQ(Encoded(DecodeCp932(bytes)), bytes);
}

}  // namespace
}  // namespace mokulo
