#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

#include <optional>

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

#ifndef _WIN32
// The tables made at build time against the C library's own conversion, for
// every byte, every pair and every UTF-16 unit: a row lost or shifted in
// making them shows here rather than as a stamp's text going wrong.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd_); }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The whole of `input` converted, or nothing when iconv refuses any of it.
    std::optional<std::string> operator()(const std::string& input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[16];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return std::nullopt;
        }
        return std::string(buffer, out);
    }

  private:
    iconv_t cd_;
};

std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(Cp932, TablesAnswerAsTheCLibrarysIconvForEveryByteAndPairAndUnit) {
    Iconv decode("UTF-16LE", "CP932");
    Iconv encode("CP932", "UTF-16LE");
    ASSERT_TRUE(decode.ok() && encode.ok());
    int decoded = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = -1; trail < 256; ++trail) {
            std::string bytes(1, static_cast<char>(lead));
            if (trail >= 0) {
                bytes += static_cast<char>(trail);
            }
            const std::optional<std::string> expected = decode(bytes);
            std::u16string got;
            const std::size_t used = cp932_os::DecodePrefix(bytes, got);
            if (expected) {
                ASSERT_EQ(used, bytes.size()) << std::hex << lead << ' ' << trail;
                ASSERT_EQ(Utf16Le(got), *expected) << std::hex << lead << ' ' << trail;
                ++decoded;
            } else {
                ASSERT_LT(used, bytes.size()) << std::hex << lead << ' ' << trail;
            }
        }
    }
    EXPECT_GT(decoded, 30000);  // iconv was there to ask
    for (int unit = 0; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        const std::u16string text(1, static_cast<char16_t>(unit));
        std::string got;
        const bool encoded = cp932_os::EncodeOne(text, got);
        const std::optional<std::string> expected = encode(Utf16Le(text));
        ASSERT_EQ(encoded, expected.has_value()) << std::hex << unit;
        if (encoded) {
            ASSERT_EQ(got, *expected) << std::hex << unit;
        }
    }
}
#endif

}  // namespace
}  // namespace mokulo
