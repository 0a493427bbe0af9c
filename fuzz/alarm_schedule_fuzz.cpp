// Alarm titles as the editor lets a user type them: building the schedule
// from any titles at any moment arms only alarms the title syntax allows,
// each the earliest later one, and firing the armed time alarms one after
// another walks forward through the day and ends.
#include "core/alarm_schedule.h"
#include "core/clock_text.h"
#include "core/number_text.h"
#include "fuzz_support.h"

using namespace mokulo;

namespace {

class FixedClock final : public Clock {
  public:
    LocalDateTime now;
    LocalDateTime Now() const override { return now; }
};

bool FieldBelow(std::u16string_view field, double bound) {
    const double value = ReadNumber(field);
    return value >= 0 && value < bound;
}

// A minute as the syntax allows it: "HH:MM" of the title's own characters,
// which may be shorter or hold other characters than digits ("09:3x").
bool AllowedMinute(std::u16string_view minute) {
    return minute.size() >= 3 && minute.size() <= 5 && minute[2] == u':' &&
           FieldBelow(minute.substr(0, 2), 24) && FieldBelow(minute.substr(3), 60);
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// "HH:MM" in plain digits: a minute the clock shows; sets the clock's time.
bool ClockMinute(std::u16string_view minute, LocalDateTime& at) {
    if (minute.size() != 5 || !IsDigit(minute[0]) || !IsDigit(minute[1]) || !IsDigit(minute[3]) ||
        !IsDigit(minute[4])) {
        return false;
    }
    at.hour = (minute[0] - u'0') * 10 + (minute[1] - u'0');
    at.minute = (minute[3] - u'0') * 10 + (minute[4] - u'0');
    at.second = 0;
    FUZZ_REQUIRE(at.hour < 24 && at.minute < 60);
    return true;
}

bool TimeArmed(const AlarmSchedule& s) {
    return s.TimeAlarmAt != kNoAlarmMinute;
}

bool DateArmed(const AlarmSchedule& s) {
    FUZZ_REQUIRE((s.DateAlarmDay == kNoAlarmDay) == (s.DateAlarmAt == kNoAlarmMinute));
    return s.DateAlarmDay != kNoAlarmDay;
}

// What is armed came from a title, is allowed by the syntax, lies after the
// moment of the build, and no title offers an earlier later one.
void CheckTimeArmed(const AlarmSchedule& s, const StampTable& table, const LocalDateTime& now) {
    const std::u16string minuteNow = CurrentMinuteText(now);
    if (TimeArmed(s)) {
        FUZZ_REQUIRE(AllowedMinute(s.TimeAlarmAt));
        FUZZ_REQUIRE(s.TimeAlarmAt > minuteNow && s.TimeAlarmAt < kNoAlarmMinute);
        FUZZ_REQUIRE(TimeAlarmMinute(s.TimeAlarmTitle) == s.TimeAlarmAt);
    }
    bool firstWithArmedMinute = true;
    for (const StampEntry& stamp : table.Slots) {
        const auto minute = TimeAlarmMinute(stamp.Title);
        if (minute && *minute > minuteNow) {
            FUZZ_REQUIRE(*minute >= s.TimeAlarmAt);
            // Of equal minutes the first title in the list is the one armed.
            if (*minute == s.TimeAlarmAt && firstWithArmedMinute) {
                FUZZ_REQUIRE(stamp.Title == s.TimeAlarmTitle);
                firstWithArmedMinute = false;
            }
        }
    }
}

void CheckDateArmed(const AlarmSchedule& s, const StampTable& table, const LocalDateTime& now) {
    const std::u16string keyNow = NowKeyText(now);
    if (DateArmed(s)) {
        FUZZ_REQUIRE(s.DateAlarmDay.size() == 8 && AllowedMinute(s.DateAlarmAt));
        FUZZ_REQUIRE(DateAlarmKey(s.DateAlarmDay, s.DateAlarmAt) > keyNow);
        const std::optional<DateAlarm> own = DateAlarmOf(s.DateAlarmTitle);
        FUZZ_REQUIRE(own && own->Day == s.DateAlarmDay && own->Minute == s.DateAlarmAt);
    }
    const std::u16string armedKey = DateAlarmKey(s.DateAlarmDay, s.DateAlarmAt);
    bool firstWithArmedKey = true;
    for (const StampEntry& stamp : table.Slots) {
        const auto date = DateAlarmOf(stamp.Title);
        if (date && DateAlarmKey(date->Day, date->Minute) > keyNow) {
            const std::u16string key = DateAlarmKey(date->Day, date->Minute);
            FUZZ_REQUIRE(key >= armedKey);
            if (key == armedKey && firstWithArmedKey) {
                FUZZ_REQUIRE(stamp.Title == s.DateAlarmTitle);
                firstWithArmedKey = false;
            }
        }
    }
}

bool SameSchedule(const AlarmSchedule& a, const AlarmSchedule& b) {
    return a.TimeAlarmAt == b.TimeAlarmAt && a.DateAlarmDay == b.DateAlarmDay &&
           a.DateAlarmAt == b.DateAlarmAt &&
           (!TimeArmed(a) || a.TimeAlarmTitle == b.TimeAlarmTitle) &&
           (!DateArmed(a) || a.DateAlarmTitle == b.DateAlarmTitle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    // Five bytes set the moment of the build, the rest are titles split at CR
    // (a title never holds one).
    FixedClock clock;
    clock.now = {2000 + data[0] % 100,
                 1 + data[1] % 12,
                 1 + data[2] % 28,
                 data[3] % 24,
                 data[4] % 60,
                 30,
                 1};
    StampTable table;
    const std::u16string text = fuzz::TextOf(fuzz::Bytes(data + 5, size - 5));
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(u'\r', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        table.Slots.push_back({text.substr(start, end - start), table.StampCount() + 1});
        start = end + 1;
    }

    AlarmSchedule schedule;
    RebuildAlarmSchedule(schedule, table, clock);
    CheckTimeArmed(schedule, table, clock.now);
    CheckDateArmed(schedule, table, clock.now);
    AlarmSchedule halves;
    RebuildTimeAlarm(halves, table, clock);
    RebuildDateAlarm(halves, table, clock);
    FUZZ_REQUIRE(SameSchedule(schedule, halves));
    // Nothing armed is due at the moment of the build: it lies after it.
    FUZZ_REQUIRE(FirstDueAlarm(schedule, clock) == AlarmKind::None);

    // The day goes on: each armed time alarm the clock can show rings at its
    // minute, and after OK only a later one is armed.
    for (int rung = 0; TimeArmed(schedule); ++rung) {
        FUZZ_REQUIRE(rung <= table.StampCount());
        LocalDateTime at = clock.now;
        if (!ClockMinute(schedule.TimeAlarmAt, at)) {
            break;  // a minute such as "09:3x" is armed but never rings
        }
        clock.now = at;
        FUZZ_REQUIRE(FirstDueAlarm(schedule, clock) == AlarmKind::Time);
        BeginAlarm(schedule, AlarmKind::Time);
        FUZZ_REQUIRE(AlarmWindowText(schedule) == schedule.TimeAlarmTitle);
        const std::u16string rang = schedule.TimeAlarmAt;
        AlarmOkClicked(schedule);
        AlarmKind next = FinishAlarm(schedule, table, clock);
        FUZZ_REQUIRE(!TimeArmed(schedule) || schedule.TimeAlarmAt > rang);
        if (next == AlarmKind::Date) {
            // A date alarm of the same minute follows in a window of its own.
            FUZZ_REQUIRE(TodayText(clock.now) == schedule.DateAlarmDay &&
                         CurrentMinuteText(clock.now) == schedule.DateAlarmAt);
            BeginAlarm(schedule, AlarmKind::Date);
            FUZZ_REQUIRE(AlarmWindowText(schedule) == schedule.DateAlarmTitle);
            AlarmOkClicked(schedule);
            next = FinishAlarm(schedule, table, clock);
            FUZZ_REQUIRE(next == AlarmKind::None);
            CheckDateArmed(schedule, table, clock.now);
        }
        CheckTimeArmed(schedule, table, clock.now);
    }
    return 0;
}
