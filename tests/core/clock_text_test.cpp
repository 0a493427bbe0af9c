/*
 * Checks the five clock texts for each sample reading. The time and date keep their leading zeros,
 * and the date keeps four year places even for year 987. The short date takes the year's last two
 * digits, and the key joins the short date and the minute with one space.
 */
#include <gtest/gtest.h>

#include "core/clock_text.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

using test::At;

// Each case pairs one reading with the text each function should make from it.
struct TextCase {
    LocalDateTime now;
    const char16_t* time;
    const char16_t* date;
    const char16_t* minute;
    const char16_t* today;
    const char16_t* nowKey;
};

TEST(ClockText, FixedWidthFormsTheAlarmsCompareWith) {
    const TextCase cases[] = {
        {At(2000, 8, 30, 9, 5, 7), u"09:05:07", u"2000/08/30", u"09:05", u"00/08/30",
         u"00/08/30 09:05"},
        {At(1999, 12, 31, 23, 59, 59), u"23:59:59", u"1999/12/31", u"23:59", u"99/12/31",
         u"99/12/31 23:59"},
        {At(2024, 1, 1, 0, 0, 0), u"00:00:00", u"2024/01/01", u"00:00", u"24/01/01",
         u"24/01/01 00:00"},
        {At(2016, 12, 31, 23, 59, 60), u"23:59:60", u"2016/12/31", u"23:59", u"16/12/31",
         u"16/12/31 23:59"},  // leap second
        {At(987, 6, 5, 4, 3, 2), u"04:03:02", u"0987/06/05", u"04:03", u"87/06/05",
         u"87/06/05 04:03"},  // short year keeps four places
    };
    for (const auto& c : cases) {
        // The date names the failing case, since one reading feeds five checks.
        SCOPED_TRACE(ToUtf8(c.date));
        EXPECT_EQ(TimeText(c.now), c.time);
        EXPECT_EQ(DateText(c.now), c.date);
        EXPECT_EQ(CurrentMinuteText(c.now), c.minute);
        EXPECT_EQ(TodayText(c.now), c.today);
        EXPECT_EQ(NowKeyText(c.now), c.nowKey);
    }
}

}  // namespace
}  // namespace mokulo
