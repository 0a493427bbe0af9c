#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/clock_caption.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

using test::At;
using test::FakeClock;

constexpr CalcState kIdle = CalcState::Idle;

// Gives its readings in turn, the last one for good; shows how often and in
// which order a rule reads the clock.
class ScriptedClock final : public Clock {
  public:
    explicit ScriptedClock(std::vector<LocalDateTime> readings) : readings_(std::move(readings)) {}
    LocalDateTime Now() const override {
        const LocalDateTime now = readings_[next_];
        if (next_ + 1 < readings_.size()) {
            ++next_;
        }
        return now;
    }

  private:
    std::vector<LocalDateTime> readings_;
    mutable std::size_t next_ = 0;
};

TEST(WeekdayMark, SundayIsDayOneSaturdayDaySeven) {
    const char16_t* marks[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(WeekdayMarkOf(day), marks[day - 1]) << day;
    }
    EXPECT_EQ(WeekdayMarkOf(0), u"");
    EXPECT_EQ(WeekdayMarkOf(8), u"");
}

struct CaptionCase {
    int percent;
    LocalDateTime now;
    const char16_t* caption;
};

TEST(ClockCaption, ComposesPercentTimeDateAndMark) {
    const CaptionCase cases[] = {
        {57, At(1999, 12, 31, 12, 34, 56, 6), u" 57%  12:34:56  1999/12/31(金)"},
        {100, At(2000, 8, 6, 9, 5, 7, 1), u" 100%  09:05:07  2000/08/06(日)"},
        {0, At(2000, 8, 5, 0, 0, 0, 7), u" 0%  00:00:00  2000/08/05(土)"},
        {-5, At(2000, 8, 7, 23, 59, 59, 2), u"-5%  23:59:59  2000/08/07(月)"},
    };
    for (const auto& c : cases) {
        ClockCaption clock;
        FakeClock fake;
        fake.now = c.now;
        int asked = 0;
        const auto caption = clock.ClockHalf(
            kIdle,
            [&] {
                ++asked;
                return c.percent;
            },
            fake);
        ASSERT_TRUE(caption.has_value());
        EXPECT_EQ(*caption, c.caption) << ToUtf8(*caption);
        EXPECT_EQ(asked, 1);
    }
}

TEST(ClockCaption, BusyCalculatorLeavesCaptionAndMarkAlone) {
    FakeClock fake;
    fake.now = At(2000, 8, 5, 23, 59, 59, 7);  // Saturday
    ClockCaption clock;
    clock.RefreshWeekdayMark(fake);
    ASSERT_EQ(clock.WeekdayMark(), u"土");

    fake.now = At(2000, 8, 6, 0, 0, 1, 1);  // past midnight: Sunday
    // Any state but idle holds the clock off.
    for (CalcState state :
         {CalcState::Operand1, CalcState::Operator, CalcState::Operand2, CalcState::Done}) {
        bool asked = false;
        EXPECT_FALSE(clock.ClockHalf(
            state,
            [&] {
                asked = true;
                return 50;
            },
            fake));
        EXPECT_FALSE(asked) << "state " << static_cast<int>(state);
        EXPECT_EQ(clock.WeekdayMark(), u"土");
    }

    // The first idle tick shows the new date and the new mark together.
    const auto caption = clock.ClockHalf(
        kIdle, [] { return 50; }, fake);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(*caption, u" 50%  00:00:01  2000/08/06(日)");
    EXPECT_EQ(clock.WeekdayMark(), u"日");
}

TEST(ClockCaption, MarkAndDateComeFromOneReading) {
    // Midnight falls between two readings: a tick that read the clock twice
    // would pair Friday's date with Saturday's mark.
    ScriptedClock clock({At(1999, 12, 31, 23, 59, 59, 6), At(2000, 1, 1, 0, 0, 0, 7)});
    ClockCaption caption;
    EXPECT_EQ(caption.ClockHalf(
                  kIdle, [] { return 57; }, clock),
              u" 57%  23:59:59  1999/12/31(金)");
    EXPECT_EQ(caption.WeekdayMark(), u"金");
}

}  // namespace
}  // namespace mokulo
