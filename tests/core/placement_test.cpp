/*
 * Tests the bar's placement in twips. A TwipsRect holds top, left, height and width in that order,
 * as the start placement shows. StartPlacement and StartPlacementOn centre the bar,
 * PullBackOnScreen and PlaceOnScreens bring a saved place back into view, and RollDownBottom picks
 * a screen's bottom edge. FormatPlacementFile and ParsePlacementFile turn a place into the
 * four-line text of stamp.ini and back. The last tests go through ReadPlacementFile and
 * WritePlacementFile on a temporary folder, which also bounds every value.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/placement.h"

namespace mokulo {
namespace {

// The bar is centred at its built size: left is (15360 - 3405) / 2 = 5977.5 and top is (11520 -
// 1380) / 2 = 5070. Its height then becomes the start height of 1000 while the width stays 3405,
// and the half twip is kept as a float.
TEST(StartPlacement, CentresAtBuiltSizeThenTakesStartSize) {
    // Outer built size 3405 x 1380 on a 1024 x 768 screen (15 twips a pixel).
    const TwipsRect p = StartPlacement(3405, 1380, 15360, 11520);
    EXPECT_EQ(p, (TwipsRect{5070, 5977.5f, 1000, 3405}));
}

// Each field is printed in print form and ended by CR LF, top first. Negatives lose the leading
// blank.
TEST(PlacementFile, WritesFourPrintFormLinesByteForByte) {
    EXPECT_EQ(FormatPlacementFile({5070, 5977.5f, 1000, 3405}),
              " 5070 \r\n 5977.5 \r\n 1000 \r\n 3405 \r\n");
    EXPECT_EQ(FormatPlacementFile({-120, -500, 11520, 0}), "-120 \r\n-500 \r\n 11520 \r\n 0 \r\n");
}

TEST(PlacementFile, ReadsWhatItWrites) {
    const TwipsRect cases[] = {
        {5070, 5977.5f, 1000, 3405},
        {-120, -500, 11520, 3285},
        {0, 0, 0.25f, 1234567},
    };
    for (const auto& p : cases) {
        EXPECT_EQ(ParsePlacementFile(FormatPlacementFile(p)), p) << FormatPlacementFile(p);
    }
}

struct ParseCase {
    const char* bytes;
    std::optional<TwipsRect> expected;
};

// The reader accepts what a person might type: blanks and tabs around a value, a plus sign, CR or
// CR LF line ends, no end on the last line, exponent form, trailing zero decimals, and anything
// after the fourth line.
TEST(PlacementFile, ReadsHandEditedFilesLeniently) {
    const TwipsRect p{8295, -500, 1000, 3405};
    const ParseCase cases[] = {
        {"8295\r\n-500\r\n1000\r\n3405\r\n", p},           // no print-form blanks
        {"  8295\t\r\n -500 \r\n+1000\r\n3405", p},        // blanks, plus sign, no last end
        {"8295\r-500\r1000\r3405\r", p},                   // CR alone ends a line too
        {"8295\r\n-500\r\n1000\r\n3405\r\nextra\r\n", p},  // lines after the fourth
        {" 8.295E+3 \r\n-500\r\n1000\r\n3405\r\n", p},     // exponent form
        {"8295\r\n-500\r\n1000\r\n 3405.00 \r\n", p},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePlacementFile(c.bytes), c.expected) << c.bytes;
    }
}

// Each of the first four lines must hold exactly one finite number. Unlike ReadNumber, an inner
// blank as in "-5 00" is refused rather than dropped. A zero height or a negative width is refused
// as well.
TEST(PlacementFile, DamagedFileGivesNoPlacement) {
    const char* cases[] = {
        "",
        "8295\r\n-500\r\n1000\r\n",           // three lines
        "8295\r\n-500\r\n1000\r\n\r\n",       // empty fourth line
        "8295\r\n-500\r\n1000\r\n   \r\n",    // blank fourth line
        "8295\r\nabc\r\n1000\r\n3405\r\n",    // no number
        "8295\r\n-500x\r\n1000\r\n3405\r\n",  // number with rubbish after it
        "8295\r\n-5 00\r\n1000\r\n3405\r\n",  // two numbers
        "8295\r\n+-500\r\n1000\r\n3405\r\n",
        "8295\r\n-500\r\n1e60\r\n3405\r\n",  // beyond a single
        "8295\r\n-500\r\ninf\r\n3405\r\n",
        "8295\r\n-500\r\nnan\r\n3405\r\n",
        "8295\n-500\n1000\n3405\n",       // LF alone does not end a line
        "8295\r\n-500\r\n0\r\n3405\r\n",  // a bar that could not be seen
        "8295\r\n-500\r\n1000\r\n-3405\r\n",
    };
    for (const char* bytes : cases) {
        EXPECT_EQ(ParsePlacementFile(bytes), std::nullopt) << bytes;
    }
}

struct PullBackCase {
    TwipsRect saved;
    TwipsRect placed;
};

// A coordinate is pulled back only when it is at or past the screen's far edge. Top becomes screen
// height minus bar height, as 11520 - 1000 = 10520, and left becomes screen width minus bar width,
// as 15360 - 3405 = 11955. One twip short of the edge, or any negative, is kept as saved.
TEST(PullBackOnScreen, OnlyAtOrBeyondBottomOrRightEdge) {
    const float screenWidth = 15360;
    const float screenHeight = 11520;
    const PullBackCase cases[] = {
        {{11520, 100, 1000, 3405}, {10520, 100, 1000, 3405}},  // top at the bottom edge
        {{11519, 100, 1000, 3405}, {11519, 100, 1000, 3405}},  // one twip above it
        {{20000, 100, 1000, 3405}, {10520, 100, 1000, 3405}},
        {{100, 15360, 1000, 3405}, {100, 11955, 1000, 3405}},  // left at the right edge
        {{100, 15359, 1000, 3405}, {100, 15359, 1000, 3405}},
        {{-300, -500, 1000, 3405}, {-300, -500, 1000, 3405}},     // negatives kept
        {{30000, 30000, 2000, 4000}, {9520, 11360, 2000, 4000}},  // both
    };
    for (const auto& c : cases) {
        const TwipsRect placed = PullBackOnScreen(c.saved, screenWidth, screenHeight);
        EXPECT_EQ(placed, c.placed) << FormatPlacementFile(c.saved);
    }
}

// Screen layouts (1024 x 768 pixels each, in twips) against saved places.
TEST(PlaceOnScreens, KeepsPlacesOnAScreenPullsBackPastTheDesktopAndRescuesTheLost) {
    // Each screen is itself a TwipsRect in the same top, left, height, width order, so the second
    // screen of sideBySide starts at left 15360.
    const TwipsRect primary{0, 0, 11520, 15360};
    const Screens one{primary};
    const Screens sideBySide{primary, {0, 15360, 11520, 15360}};
    const Screens stacked{primary, {11520, 0, 11520, 15360}};
    const Screens leftOfPrimary{primary, {0, -15360, 11520, 15360}};
    // Centred on the primary screen at the bar's own size.
    const TwipsRect rescued{5020, 5977.5f, 1480, 3405};
    struct Case {
        const char* name;
        Screens screens;
        TwipsRect saved;
        TwipsRect placed;
    };
    // A place on a screen is kept. One at or past the whole desktop's right or bottom is pulled
    // back to that edge, as 30720 - 3405 = 27315 for two screens side by side. With two screens, a
    // bar on neither is rescued to the primary's centre. With the single screen, the rows match
    // PullBackOnScreen, so a bar off the top-left is kept.
    const Case cases[] = {
        {"one: on it", one, {4000, 5000, 1480, 3405}, {4000, 5000, 1480, 3405}},
        {"one: at the right edge", one, {100, 15360, 1480, 3405}, {100, 11955, 1480, 3405}},
        {"one: below the bottom", one, {20000, 100, 1480, 3405}, {10040, 100, 1480, 3405}},
        {"one: off the top-left, kept",
         one,
         {-3000, -5000, 1480, 3405},
         {-3000, -5000, 1480, 3405}},
        {"side by side: on the second",
         sideBySide,
         {4000, 20000, 1480, 3405},
         {4000, 20000, 1480, 3405}},
        {"side by side: past the desktop's right",
         sideBySide,
         {4000, 30720, 1480, 3405},
         {4000, 27315, 1480, 3405}},
        {"side by side: below both",
         sideBySide,
         {11520, 20000, 1480, 3405},
         {10040, 20000, 1480, 3405}},
        {"stacked: on the lower", stacked, {15000, 100, 1480, 3405}, {15000, 100, 1480, 3405}},
        {"stacked: past the desktop's bottom",
         stacked,
         {23040, 100, 1480, 3405},
         {21560, 100, 1480, 3405}},
        {"stacked: right of both", stacked, {15000, 15360, 1480, 3405}, {15000, 11955, 1480, 3405}},
        {"left of the primary: on it",
         leftOfPrimary,
         {4000, -10000, 1480, 3405},
         {4000, -10000, 1480, 3405}},
        {"left of the primary: on none", leftOfPrimary, {-9000, -10000, 1480, 3405}, rescued},
        {"a second screen unplugged", one, {4000, 20000, 1480, 3405}, {4000, 11955, 1480, 3405}},
        {"a screen to the left unplugged", sideBySide, {4000, -10000, 1480, 3405}, rescued},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.saved, c.screens), c.placed) << c.name;
    }
}

// At top 11200 with height 1000, 320 twips of the bar lie on the upper screen and 680 on the
// lower. The lower screen's bottom, 11520 + 7680 = 19200, therefore wins. A bar on no screen gets
// the primary's bottom.
TEST(RollDownBottom, IsTheBottomOfTheScreenHoldingMostOfTheBar) {
    const Screens stacked{{0, 0, 11520, 15360}, {11520, 0, 7680, 15360}};
    EXPECT_EQ(RollDownBottom({4000, 100, 1000, 3405}, stacked), 11520);
    EXPECT_EQ(RollDownBottom({15000, 100, 1000, 3405}, stacked), 19200);
    // Astride the two: most of it on the lower one.
    EXPECT_EQ(RollDownBottom({11200, 100, 1000, 3405}, stacked), 19200);
    EXPECT_EQ(RollDownBottom({-5000, -9000, 1000, 3405}, stacked), 11520);
}

// The centring of StartPlacement is offset by the primary's own left, 15360 + 5977.5 = 21337.5, so
// a primary away from the origin still gets the bar centred on it.
TEST(StartPlacementOn, CentresOnThePrimaryWhereverItStands) {
    EXPECT_EQ(StartPlacementOn(3405, 1380, {0, 15360, 11520, 15360}),
              (TwipsRect{5070, 21337.5f, 1000, 3405}));
}

}  // namespace
}  // namespace mokulo

#include "core/placement_file.h"
#include "test_support.h"

namespace mokulo {
namespace {

// With no stamp.ini in the folder, the read gives nothing. After the write, the file holds the
// print-form bytes and reads back equal.
TEST(PlacementFile, WritesAndReadsStampIniBesideTheProgram) {
    test::TempFolder folder;
    EXPECT_FALSE(ReadPlacementFile(folder.path()));
    const TwipsRect placed{8295, -500, 1000, 3405};
    ASSERT_FALSE(WritePlacementFile(folder.path(), placed));
    EXPECT_EQ(test::ReadBytes(folder.path() / "stamp.ini"),
              " 8295 \r\n-500 \r\n 1000 \r\n 3405 \r\n");
    EXPECT_EQ(ReadPlacementFile(folder.path()), placed);
}

// Every value must lie within plus or minus 491505 twips. The last row sits on that bound in all
// four fields and is accepted, while 491506, -900000 or the far larger values are damage.
TEST(PlacementFile, StampIniBeyondAWindowsReachIsDamage) {
    // 491505 twips are 32767 pixels, the farthest a window system places a window.
    const ParseCase cases[] = {
        {" 1E+30 \r\n-1E+30 \r\n 1E+30 \r\n 1E+30 \r\n", std::nullopt},
        {" 491506 \r\n 0 \r\n 1000 \r\n 3405 \r\n", std::nullopt},
        {" 0 \r\n-900000 \r\n 1000 \r\n 3405 \r\n", std::nullopt},
        {" 0 \r\n 0 \r\n 491506 \r\n 3405 \r\n", std::nullopt},
        {" 0 \r\n 0 \r\n 1000 \r\n 3E+07 \r\n", std::nullopt},
        {"-491505 \r\n 491505 \r\n 491505 \r\n 491505 \r\n",
         TwipsRect{-491505, 491505, 491505, 491505}},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        test::WriteBytes(folder.path() / "stamp.ini", c.bytes);
        EXPECT_EQ(ReadPlacementFile(folder.path()), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace mokulo
