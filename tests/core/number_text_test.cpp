/*
 * Tests the number text routines. ReadNumber turns typed text into a double by taking the leading
 * number and ignoring what follows, WriteNumber prints a double at fifteen significant digits, and
 * the PrintForm functions produce the blank-padded form that the placement file's lines also take.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "core/number_text.h"
#include "core/utf.h"

namespace mokulo {
namespace {

struct ReadCase {
    const char16_t* text;
    double value;
};

// Blanks, tabs and line feeds are dropped before reading, which is why "- 5" reads as -5. Reading
// stops at the first character that cannot extend the number, so "1.2.3" gives 1.2 and "12+" gives
// 12, and text with no leading number gives 0.
TEST(ReadNumber, ReadsWhatTheCalculatorAndAlarmsType) {
    const ReadCase cases[] = {
        {u"", 0},
        {u".", 0},
        {u"abc", 0},
        {u"1.2.3", 1.2},
        {u"0075", 75},
        {u"12+", 12},
        {u"1.5E-07*", 0.00000015},
        {u"1.23456789012346E+15", 1.23456789012346E+15},
        {u" 1 2\t3\n4", 1234},  // blanks, tabs and line feeds vanish anywhere
        {u"- 5", -5},
        {u"+7", 7},
        {u"--5", 0},
        {u".5", 0.5},
        {u"5.", 5},
        {u"2E", 2},  // E without digits is not part of the number
        {u"2E+", 2},
        {u"2e3", 2000},
        {u"9:", 9},  // a one-digit hour and its colon
        {u" 9", 9},
        {u"ab", 0},
        {u"1\r2", 1},  // a CR is no blank
        {u"３", 0},    // full-width digits are no digits
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << ToUtf8(c.text);
    }
}

// Overflow clamps to the largest finite double of the same sign and underflow gives zero, so the
// result is never infinite.
TEST(ReadNumber, OutOfRangeStaysFinite) {
    EXPECT_EQ(ReadNumber(u"1E400"), DBL_MAX);
    EXPECT_EQ(ReadNumber(u"-1E400"), -DBL_MAX);
    EXPECT_EQ(ReadNumber(u"1E-400"), 0.0);
    EXPECT_EQ(ReadNumber(std::u16string(400, u'9')), DBL_MAX);
}

struct WriteCase {
    double value;
    const char16_t* text;
};

// Up to fifteen integer digits print plainly, as 123456789012345. A sixteenth digit, as in
// 1234567890123456, rounds to fifteen significant digits and switches to E form with a sign and at
// least two exponent digits. Negative zero prints as "0".
TEST(WriteNumber, FifteenSignificantDigitsNoTrailingZeros) {
    const WriteCase cases[] = {
        {0, u"0"},
        {-0.0, u"0"},
        {8, u"8"},
        {0.5, u"0.5"},
        {-0.5, u"-0.5"},
        {2.2, u"2.2"},
        {60, u"60"},
        {10.0 / 3.0, u"3.33333333333333"},
        {3.33333333333333 * 3, u"9.99999999999999"},
        {123456789012345, u"123456789012345"},
        {1234567890123456, u"1.23456789012346E+15"},
        {1e15, u"1E+15"},
        {1e100, u"1E+100"},
        {0.0001, u"0.0001"},
        {0.00000015, u"1.5E-07"},
        {-1234.5, u"-1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(WriteNumber(c.value)), ToUtf8(c.text)) << c.value;
    }
}

// Fifteen digits lose precision, so only the text must be stable on a second pass; the value
// itself must agree to about 1e-14 of its size.
TEST(WriteNumber, ReadsBackToTheSameValue) {
    for (double v : {1.0 / 3, 2.0 / 3 * 1e20, 1e-10, 123.456, DBL_MAX, -DBL_MAX, 7e-300}) {
        const double rounded = ReadNumber(WriteNumber(v));
        EXPECT_EQ(WriteNumber(rounded), WriteNumber(v)) << v;
        EXPECT_NEAR(rounded, v, std::abs(v) * 1e-14) << v;
    }
}

// Print form puts a blank where a plus sign would go and one blank after the number, so -7 becomes
// "-7 " and 7 becomes " 7 ".
TEST(PrintForm, BlankWherePlusWouldStandAndTrailingBlank) {
    EXPECT_EQ(PrintFormInteger(7), " 7 ");
    EXPECT_EQ(PrintFormInteger(0), " 0 ");
    EXPECT_EQ(PrintFormInteger(32767), " 32767 ");
    EXPECT_EQ(PrintFormInteger(-7), "-7 ");
    EXPECT_EQ(PrintFormSingle(1000), " 1000 ");
    EXPECT_EQ(PrintFormSingle(3405), " 3405 ");
    EXPECT_EQ(PrintFormSingle(12.5f), " 12.5 ");
    EXPECT_EQ(PrintFormSingle(-500), "-500 ");
    EXPECT_EQ(PrintFormSingle(0), " 0 ");
    EXPECT_EQ(PrintFormSingle(8295), " 8295 ");
}

}  // namespace
}  // namespace mokulo
