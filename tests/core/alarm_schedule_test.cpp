/*
 * Tests the alarm rules carried by stamp titles: which titles read as a time alarm or a date
 * alarm, which of them a rebuild arms against the clock, and how a tick goes from FirstDueAlarm
 * through the alarm window to FinishAlarm. Tables come from TableOf, and the time comes from a
 * FakeClock set by hand or a SteppingClock that moves on with every read. The strings 99:99 and
 * 99/99/99 99:99 are expected in the cases where no title of that kind is armed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "core/alarm_schedule.h"
#include "core/calculator.h"
#include "core/utf.h"
#include "test_support.h"

namespace mokulo {
namespace {

using test::At;
using test::FakeClock;

// Gives the titles slots numbered from 1 in list order and sets HighestFileNumber to the last
// number, which is 0 for an empty list.
StampTable TableOf(std::initializer_list<const char16_t*> titles) {
    StampTable table;
    int number = 0;
    for (const char16_t* title : titles) {
        table.Slots.push_back({title, ++number});
    }
    table.HighestFileNumber = number;
    return table;
}

// Tests move the returned clock by assigning its now field.
FakeClock ClockAt(const LocalDateTime& now) {
    FakeClock clock;
    clock.now = now;
    return clock;
}

// Moves on one minute every time it is read.
class SteppingClock final : public Clock {
  public:
    explicit SteppingClock(const LocalDateTime& start) : now_(start) {}
    // Returns the time from before the step, so the first read gives the start itself; minute 59
    // rolls into the next hour, and the date is never changed.
    LocalDateTime Now() const override {
        const LocalDateTime now = now_;
        if (++now_.minute == 60) {
            now_.minute = 0;
            ++now_.hour;
        }
        return now;
    }

  private:
    // Mutable so that the const Now() can advance it.
    mutable LocalDateTime now_;
};

// --- Title syntax ---

struct TimeTitleCase {
    const char16_t* title;
    const char16_t* minute;  // nullptr: no time alarm
};

// The expected minutes show a one-digit hour gaining a leading 0 (9:30 gives 09:30, 1:5 gives
// 01:5), while fields that are not plain digits are kept as typed and still pass (ab:cd, 9:3x). An
// hour of 24 or more, a minute of 60, a full-width colon and a title with no colon near its start
// give no time alarm.
TEST(AlarmTitle, TimeAlarmMinuteByCharacterPosition) {
    const TimeTitleCase cases[] = {
        {u"9:30 A", u"09:30"},  {u"12:00 B", u"12:00"},
        {u"0:00", u"00:00"},    {u"23:59 last", u"23:59"},
        {u"25:00 x", nullptr},  {u"24:00 x", nullptr},
        {u"12:60 x", nullptr},  {u"-1:00 x", nullptr},
        {u"ab:cd", u"ab:cd"},    // both fields read as 0
        {u" 9:30 x", u" 9:30"},  // the blank is kept, so no clock shows it
        {u"9：30", nullptr},     // full-width colon
        {u"9:3x", u"09:3x"},    {u"1:5", u"01:5"},
        {u"1200 x", nullptr},   {u"", nullptr},
        {u"9", nullptr},        {u"00/08/30 12:30 C", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.title));
        const auto minute = TimeAlarmMinute(c.title);
        if (c.minute == nullptr) {
            // The streamed message is built only when the expectation fails, that is when a value
            // exists, so *minute is read only when it holds one.
            EXPECT_FALSE(minute.has_value()) << ToUtf8(*minute);
        } else {
            // ASSERT ends the whole test on a missing value, so the comparison below never reads
            // an empty optional.
            ASSERT_TRUE(minute.has_value());
            EXPECT_EQ(*minute, c.minute) << ToUtf8(*minute);
        }
    }
}

struct DateTitleCase {
    const char16_t* title;
    const char16_t* day;  // nullptr: no date alarm
    const char16_t* minute;
};

// The day is the first eight characters and is followed by one separator, and neither is checked
// (xx/yy/zz_10:00 passes). The minute after them obeys the same limits as a time alarm. A
// four-digit year, a missing minute and a plain time title give no date alarm.
TEST(AlarmTitle, DateAlarmDayAndMinuteByCharacterPosition) {
    const DateTitleCase cases[] = {
        {u"00/08/30 12:30 C", u"00/08/30", u"12:30"},
        {u"00/08/30 9:05 D", u"00/08/30", u"09:05"},
        {u"00/08/30 9:05", u"00/08/30", u"09:05"},
        {u"xx/yy/zz_10:00", u"xx/yy/zz", u"10:00"},  // day and separator are not examined
        {u"2000/08/30 12:30 x", nullptr, nullptr},   // four-digit year
        {u"00/08/30 24:00 x", nullptr, nullptr},
        {u"00/08/30 12:60 x", nullptr, nullptr},
        {u"00/08/30 -1:00 x", nullptr, nullptr},
        {u"00/08/30 12：30", nullptr, nullptr},
        {u"00/08/30", nullptr, nullptr},
        {u"12:00 B", nullptr, nullptr},
        {u"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.title));
        const auto alarm = DateAlarmOf(c.title);
        if (c.day == nullptr) {
            // As above, the message reads the alarm only when the expectation fails, which is when
            // it holds a value.
            EXPECT_FALSE(alarm.has_value()) << ToUtf8(alarm->Day) << " " << ToUtf8(alarm->Minute);
        } else {
            ASSERT_TRUE(alarm.has_value());
            EXPECT_EQ(alarm->Day, c.day);
            EXPECT_EQ(alarm->Minute, c.minute);
        }
    }
}

// --- Selection ---

struct SelectionCase {
    const char* what;
    StampTable table;
    LocalDateTime builtAt;
    const char16_t* timeAt;
    const char16_t* timeTitle;  // checked only while armed
    const char16_t* dateKey;
    const char16_t* dateTitle;  // checked only while armed
};

// Each case rebuilds a fresh schedule at builtAt and checks what each kind arms. A time alarm is
// armed only for a minute strictly later than builtAt on the same day; a date alarm is armed for a
// later day or a later minute today. The earliest wins whatever the list order, and a tie keeps
// the first title. For example, at 12:30:20 the title 12:30 A is passed over and 12:31 B is armed.
TEST(AlarmSchedule, ArmsTheEarliestStrictlyLaterAlarmOfEachKind) {
    const SelectionCase cases[] = {
        {"the current minute is not later", TableOf({u"12:30 A", u"12:31 B"}),
         At(2000, 8, 30, 12, 30, 20), u"12:31", u"12:31 B", u"99/99/99 99:99", nullptr},
        {"earliest wins whatever the order", TableOf({u"15:00 C", u"13:00 B", u"9:00 A"}),
         At(2000, 8, 30, 8, 0), u"09:00", u"9:00 A", u"99/99/99 99:99", nullptr},
        {"ties go to the first in the list", TableOf({u"12:00 A", u"12:00 B"}),
         At(2000, 8, 30, 11, 0), u"12:00", u"12:00 A", u"99/99/99 99:99", nullptr},
        {"a time alarm never wraps to tomorrow", TableOf({u"1:00 early", u"23:00 late"}),
         At(2000, 8, 30, 23, 0), u"99:99", nullptr, u"99/99/99 99:99", nullptr},
        {"odd minutes are never armed", TableOf({u"ab:cd", u" 9:30 x"}), At(2000, 8, 30, 8, 0),
         u"99:99", nullptr, u"99/99/99 99:99", nullptr},
        {"a malformed minute can be armed and holds back later ones",
         TableOf({u"10:00 b", u"9:3x a"}), At(2000, 8, 30, 8, 0), u"09:3x", u"9:3x a",
         u"99/99/99 99:99", nullptr},
        {"date alarms across days", TableOf({u"00/09/01 08:00 A", u"00/08/31 23:00 B"}),
         At(2000, 8, 30, 12, 0), u"99:99", nullptr, u"00/08/31 23:00", u"00/08/31 23:00 B"},
        {"a passed alarm today does not block a later day",
         TableOf({u"00/08/30 09:00 past", u"00/08/31 08:00 next"}), At(2000, 8, 30, 12, 0),
         u"99:99", nullptr, u"00/08/31 08:00", u"00/08/31 08:00 next"},
        {"a later minute today", TableOf({u"00/08/31 08:00 B", u"00/08/30 9:05 A"}),
         At(2000, 8, 30, 9, 4, 59), u"99:99", nullptr, u"00/08/30 09:05", u"00/08/30 9:05 A"},
        {"date ties go to the first", TableOf({u"00/08/31 08:00 A", u"00/08/31 8:00 B"}),
         At(2000, 8, 30, 12, 0), u"99:99", nullptr, u"00/08/31 08:00", u"00/08/31 08:00 A"},
        {"both kinds from one list", TableOf({u"memo", u"00/08/31 08:00 D", u"13:00 T"}),
         At(2000, 8, 30, 12, 0), u"13:00", u"13:00 T", u"00/08/31 08:00", u"00/08/31 08:00 D"},
        {"empty table", StampTable{}, At(2000, 8, 30, 12, 0), u"99:99", nullptr, u"99/99/99 99:99",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AlarmSchedule schedule;
        // ClockAt returns a temporary that lives until the end of this full expression, which
        // covers the whole rebuild.
        RebuildAlarmSchedule(schedule, c.table, ClockAt(c.builtAt));
        EXPECT_EQ(schedule.TimeAlarmAt, c.timeAt) << ToUtf8(schedule.TimeAlarmAt);
        if (c.timeTitle != nullptr) {
            EXPECT_EQ(schedule.TimeAlarmTitle, c.timeTitle);
        }
        // DateAlarmKey joins day and minute in the form the cases use: 00/08/31 and 23:00 give
        // 00/08/31 23:00.
        EXPECT_EQ(DateAlarmKey(schedule.DateAlarmDay, schedule.DateAlarmAt), c.dateKey);
        if (c.dateTitle != nullptr) {
            EXPECT_EQ(schedule.DateAlarmTitle, c.dateTitle);
        }
        // No rebuild marks an alarm as fired, whatever it arms.
        EXPECT_EQ(schedule.FiredAlarmKind, AlarmKind::None);
    }
}

// Each per-kind rebuild reads only its own kind from the table it is given and leaves the other
// kind as it was, even after that kind's titles are gone from the table.
TEST(AlarmSchedule, EachKindRebuildsAloneAndSeesTheTableOfThatMoment) {
    AlarmSchedule schedule;
    StampTable table = TableOf({u"13:00 T", u"00/08/31 08:00 D"});
    const FakeClock clock = ClockAt(At(2000, 8, 30, 12, 0));
    RebuildAlarmSchedule(schedule, table, clock);

    table = TableOf({u"14:00 T2", u"00/09/01 08:00 D2"});
    RebuildTimeAlarm(schedule, table, clock);
    EXPECT_EQ(schedule.TimeAlarmAt, u"14:00");
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/31 08:00 D");

    // An empty table clears the date kind, while the time kind taken from the second table stays.
    RebuildDateAlarm(schedule, TableOf({}), clock);
    EXPECT_EQ(schedule.DateAlarmDay, kNoAlarmDay);
    EXPECT_EQ(schedule.DateAlarmAt, kNoAlarmMinute);
    EXPECT_EQ(schedule.TimeAlarmTitle, u"14:00 T2");
}

TEST(AlarmSchedule, ReadsTheClockAfreshForEveryAlarmTitle) {
    // Each alarm title sees a minute later than the one before. With a
    // single reading at 12:00 the 12:03 titles would win.
    const StampTable table =
        TableOf({u"12:05 A", u"00/08/30 12:05 C", u"12:03 B", u"00/08/30 12:03 D"});
    AlarmSchedule schedule;
    RebuildAlarmSchedule(schedule, table, SteppingClock(At(2000, 8, 30, 12, 0)));
    // A read 12:00, C 12:01, B 12:02, D 12:03: D is not later than its minute.
    EXPECT_EQ(schedule.TimeAlarmTitle, u"12:03 B");
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/30 12:05 C");

    // Each call starts a new stepping clock at 12:00, so A is judged at 12:00 and B one minute
    // later.
    RebuildTimeAlarm(schedule, TableOf({u"12:05 A", u"12:01 B"}),
                     SteppingClock(At(2000, 8, 30, 12, 0)));
    EXPECT_EQ(schedule.TimeAlarmTitle, u"12:05 A");  // B was judged at 12:01
    // The same holds for the date kind: B, dated today at 12:01, is read at 12:01 and so is not
    // armed.
    RebuildDateAlarm(schedule, TableOf({u"00/08/30 12:05 A", u"00/08/30 12:01 B"}),
                     SteppingClock(At(2000, 8, 30, 12, 0)));
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/30 12:05 A");
}

// --- The tick ---

// What the bar does with one alarm window: open it, press OK at `okAt`, and
// carry on with the rest of the tick. Returns the text the window showed.
std::u16string ShowAndConfirm(AlarmSchedule& schedule, AlarmKind kind, const StampTable& table,
                              FakeClock& clock, const LocalDateTime& okAt, AlarmKind& next) {
    BeginAlarm(schedule, kind);
    const std::u16string shown = AlarmWindowText(schedule);
    // The OK time, not the firing time, is what later alarms are judged against, as
    // OkLateArmsOnlyMinutesAfterTheOk shows.
    clock.now = okAt;
    AlarmOkClicked(schedule);
    // FinishAlarm returns the kind to show next in the same tick, or None.
    next = FinishAlarm(schedule, table, clock);
    return shown;
}

// Nothing is due at 11:59:59, and the alarm is due at 12:00:00. Only A is shown, B of the same
// minute is disarmed with it, and nothing fires for the rest of that minute or at 12:00 the next
// day.
TEST(AlarmTick, FiresOnceAtItsMinuteAndOnlyTheFirstOfATie) {
    const StampTable table = TableOf({u"12:00 A", u"12:00 B"});
    AlarmSchedule schedule;
    FakeClock clock = ClockAt(At(2000, 8, 30, 11, 59, 30));
    RebuildAlarmSchedule(schedule, table, clock);

    clock.now = At(2000, 8, 30, 11, 59, 59);
    EXPECT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::None);
    clock.now = At(2000, 8, 30, 12, 0, 0);
    ASSERT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::Time);

    AlarmKind next = AlarmKind::Time;
    EXPECT_EQ(
        ShowAndConfirm(schedule, AlarmKind::Time, table, clock, At(2000, 8, 30, 12, 0, 5), next),
        u"12:00 A");
    EXPECT_EQ(next, AlarmKind::None);
    EXPECT_EQ(schedule.TimeAlarmAt, kNoAlarmMinute);

    // Every remaining second of 12:00 is polled, as a repeating tick would poll it.
    for (int second = 6; second < 60; ++second) {
        clock.now = At(2000, 8, 30, 12, 0, second);
        EXPECT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::None);
    }
    clock.now = At(2000, 8, 31, 12, 0, 0);  // no repeat the next day either
    EXPECT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::None);
}

// With OK at 12:03:10, C at 12:01 is already behind the OK and is skipped, so D at 12:05 is the
// one armed.
TEST(AlarmTick, OkLateArmsOnlyMinutesAfterTheOk) {
    const StampTable table = TableOf({u"12:00 A", u"12:01 C", u"12:05 D"});
    AlarmSchedule schedule;
    FakeClock clock = ClockAt(At(2000, 8, 30, 11, 0));
    RebuildAlarmSchedule(schedule, table, clock);
    clock.now = At(2000, 8, 30, 12, 0);
    ASSERT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::Time);

    AlarmKind next = AlarmKind::None;
    ShowAndConfirm(schedule, AlarmKind::Time, table, clock, At(2000, 8, 30, 12, 3, 10), next);
    EXPECT_EQ(schedule.TimeAlarmAt, u"12:05");
    EXPECT_EQ(schedule.TimeAlarmTitle, u"12:05 D");
}

// Both kinds are due at 12:00. Time is shown first, and with OK still inside 12:00 FinishAlarm
// hands on Date. After the date window, E on the next day is armed.
TEST(AlarmTick, TimeAndDateInOneMinuteShowTimeThenDate) {
    const StampTable table = TableOf({u"00/08/30 12:00 D", u"12:00 T", u"00/08/31 9:00 E"});
    AlarmSchedule schedule;
    FakeClock clock = ClockAt(At(2000, 8, 30, 11, 0));
    RebuildAlarmSchedule(schedule, table, clock);

    clock.now = At(2000, 8, 30, 12, 0, 0);
    ASSERT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::Time);
    AlarmKind next = AlarmKind::None;
    EXPECT_EQ(
        ShowAndConfirm(schedule, AlarmKind::Time, table, clock, At(2000, 8, 30, 12, 0, 20), next),
        u"12:00 T");
    ASSERT_EQ(next, AlarmKind::Date);
    EXPECT_EQ(
        ShowAndConfirm(schedule, AlarmKind::Date, table, clock, At(2000, 8, 30, 12, 0, 40), next),
        u"00/08/30 12:00 D");
    EXPECT_EQ(next, AlarmKind::None);
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/31 9:00 E");
    EXPECT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::None);
}

// OK at 12:01:00 ends D's minute; FinishAlarm returns None, D stays armed, and FirstDueAlarm no
// longer finds it due.
TEST(AlarmTick, DateAlarmMissedWhileTimeWindowOpenStaysArmed) {
    const StampTable table = TableOf({u"12:00 T", u"00/08/30 12:00 D"});
    AlarmSchedule schedule;
    FakeClock clock = ClockAt(At(2000, 8, 30, 11, 0));
    RebuildAlarmSchedule(schedule, table, clock);
    clock.now = At(2000, 8, 30, 12, 0);
    ASSERT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::Time);

    AlarmKind next = AlarmKind::Date;
    ShowAndConfirm(schedule, AlarmKind::Time, table, clock, At(2000, 8, 30, 12, 1, 0), next);
    EXPECT_EQ(next, AlarmKind::None);
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/30 12:00 D");
    EXPECT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::None);
}

TEST(AlarmTick, DateWindowShowsDateTitleAndLeavesTimeKindAlone) {
    const StampTable table = TableOf({u"13:00 T", u"00/09/01 08:00 A", u"00/08/31 23:00 B"});
    AlarmSchedule schedule;
    FakeClock clock = ClockAt(At(2000, 8, 30, 12, 0));
    RebuildAlarmSchedule(schedule, table, clock);
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/08/31 23:00 B");

    // The next day the time kind is still armed for 13:00.
    clock.now = At(2000, 8, 31, 23, 0, 0);
    ASSERT_EQ(FirstDueAlarm(schedule, clock), AlarmKind::Date);
    AlarmKind next = AlarmKind::Time;
    EXPECT_EQ(
        ShowAndConfirm(schedule, AlarmKind::Date, table, clock, At(2000, 8, 31, 23, 0, 9), next),
        u"00/08/31 23:00 B");
    // Only the date kind moves on, to A on 00/09/01. The time kind keeps 13:00 even though that
    // minute has passed on this day.
    EXPECT_EQ(next, AlarmKind::None);
    EXPECT_EQ(schedule.TimeAlarmAt, u"13:00");
    EXPECT_EQ(schedule.TimeAlarmTitle, u"13:00 T");
    EXPECT_EQ(DateAlarmKey(schedule.DateAlarmDay, schedule.DateAlarmAt), u"00/09/01 08:00");
    EXPECT_EQ(schedule.DateAlarmTitle, u"00/09/01 08:00 A");
}

// An untouched schedule, and one built from titles that arm nothing, stay silent for each of the
// 1440 minutes of a day.
TEST(AlarmTick, NothingArmedOrNothingBuiltNeverFires) {
    AlarmSchedule unset;
    AlarmSchedule none;
    RebuildAlarmSchedule(none, TableOf({u"memo", u"ab:cd"}), ClockAt(At(2000, 8, 30, 0, 0)));
    ASSERT_EQ(none.TimeAlarmAt, kNoAlarmMinute);
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const FakeClock clock = ClockAt(At(2000, 8, 30, minute / 60, minute % 60));
        EXPECT_EQ(FirstDueAlarm(unset, clock), AlarmKind::None) << minute;
        EXPECT_EQ(FirstDueAlarm(none, clock), AlarmKind::None) << minute;
    }
}

// With no alarm begun, OK and FinishAlarm return None, and both kinds keep what the build armed.
TEST(AlarmTick, OkBeforeAnyAlarmFiredUnarmsNothing) {
    const StampTable table = TableOf({u"13:00 T", u"00/08/31 08:00 D"});
    AlarmSchedule schedule;
    const FakeClock clock = ClockAt(At(2000, 8, 30, 12, 0));
    RebuildAlarmSchedule(schedule, table, clock);
    AlarmOkClicked(schedule);
    EXPECT_EQ(FinishAlarm(schedule, table, clock), AlarmKind::None);
    EXPECT_EQ(schedule.TimeAlarmAt, u"13:00");
    EXPECT_EQ(schedule.DateAlarmDay, u"00/08/31");
}

}  // namespace
}  // namespace mokulo
