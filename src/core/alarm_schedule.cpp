#include "core/alarm_schedule.h"

#include <cstddef>
#include <utility>

#include "core/clock_text.h"
#include "core/number_text.h"

namespace mokulo {

namespace {

// Characters `first` to `last` of a title, counted from 1; positions beyond
// the end read as nothing.
std::u16string_view Chars(std::u16string_view title, std::size_t first, std::size_t last) {
    if (first > title.size()) {
        return {};
    }
    return title.substr(first - 1, last - first + 1);
}

bool IsColonAt(std::u16string_view title, std::size_t position) {
    // Only the one-byte colon counts; a full-width "：" makes no alarm.
    return position <= title.size() && title[position - 1] == u':';
}

bool FieldBelow(std::u16string_view field, double bound) {
    const double value = ReadNumber(field);
    return value >= 0 && value < bound;
}

// The time of day that starts at `first` in either form, H:MM or HH:MM, as
// the title's own characters, with the short form's hour made two wide.
std::optional<std::u16string> AlarmMinuteAt(std::u16string_view title, std::size_t first) {
    if (!FieldBelow(Chars(title, first, first + 1), 24)) {
        return std::nullopt;
    }
    if (IsColonAt(title, first + 1)) {
        if (!FieldBelow(Chars(title, first + 2, first + 3), 60)) {
            return std::nullopt;
        }
        return u"0" + std::u16string(Chars(title, first, first + 3));
    }
    if (IsColonAt(title, first + 2)) {
        if (!FieldBelow(Chars(title, first + 3, first + 4), 60)) {
            return std::nullopt;
        }
        return std::u16string(Chars(title, first, first + 4));
    }
    return std::nullopt;
}

void SelectTimeAlarm(AlarmSchedule& schedule, std::u16string_view title, const Clock& clock) {
    const std::optional<std::u16string> minute = TimeAlarmMinute(title);
    if (!minute) {
        return;
    }
    const std::u16string currentMinute = CurrentMinuteText(clock.Now());
    // Strictly earlier only, so of equal minutes the first in the list stays.
    if (*minute > currentMinute && *minute < schedule.TimeAlarmAt) {
        schedule.TimeAlarmAt = *minute;
        schedule.TimeAlarmTitle = title;
    }
}

void SelectDateAlarm(AlarmSchedule& schedule, std::u16string_view title, const Clock& clock) {
    const std::optional<DateAlarm> alarm = DateAlarmOf(title);
    if (!alarm) {
        return;
    }
    const std::u16string nowKey = NowKeyText(clock.Now());
    const std::u16string key = DateAlarmKey(alarm->Day, alarm->Minute);
    if (key > nowKey && key < DateAlarmKey(schedule.DateAlarmDay, schedule.DateAlarmAt)) {
        schedule.DateAlarmDay = alarm->Day;
        schedule.DateAlarmAt = alarm->Minute;
        schedule.DateAlarmTitle = title;
    }
}

void UnarmTimeAlarm(AlarmSchedule& schedule) {
    schedule.TimeAlarmAt = kNoAlarmMinute;
}

void UnarmDateAlarm(AlarmSchedule& schedule) {
    schedule.DateAlarmDay = kNoAlarmDay;
    schedule.DateAlarmAt = kNoAlarmMinute;
}

// Day and minute from one reading, so a test made at midnight cannot pair
// the old day with the new minute.
bool DateAlarmDue(const AlarmSchedule& schedule, const LocalDateTime& now) {
    return TodayText(now) == schedule.DateAlarmDay &&
           CurrentMinuteText(now) == schedule.DateAlarmAt;
}

}  // namespace

std::optional<std::u16string> TimeAlarmMinute(std::u16string_view title) {
    return AlarmMinuteAt(title, 1);
}

std::optional<DateAlarm> DateAlarmOf(std::u16string_view title) {
    // Character 9 is the blank between day and time by convention; it is not
    // checked, and neither is the day itself.
    std::optional<std::u16string> minute = AlarmMinuteAt(title, 10);
    if (!minute) {
        return std::nullopt;
    }
    return DateAlarm{std::u16string(Chars(title, 1, 8)), std::move(*minute)};
}

std::u16string DateAlarmKey(std::u16string_view day, std::u16string_view minute) {
    std::u16string key(day);
    key += u' ';
    key += minute;
    return key;
}

void RebuildAlarmSchedule(AlarmSchedule& schedule, const StampTable& table, const Clock& clock) {
    UnarmTimeAlarm(schedule);
    UnarmDateAlarm(schedule);
    for (const StampEntry& stamp : table.Slots) {
        SelectTimeAlarm(schedule, stamp.Title, clock);
        SelectDateAlarm(schedule, stamp.Title, clock);
    }
}

void RebuildTimeAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock) {
    UnarmTimeAlarm(schedule);
    for (const StampEntry& stamp : table.Slots) {
        SelectTimeAlarm(schedule, stamp.Title, clock);
    }
}

void RebuildDateAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock) {
    UnarmDateAlarm(schedule);
    for (const StampEntry& stamp : table.Slots) {
        SelectDateAlarm(schedule, stamp.Title, clock);
    }
}

AlarmKind FirstDueAlarm(const AlarmSchedule& schedule, const Clock& clock) {
    const LocalDateTime now = clock.Now();
    if (CurrentMinuteText(now) == schedule.TimeAlarmAt) {
        return AlarmKind::Time;
    }
    if (DateAlarmDue(schedule, now)) {
        return AlarmKind::Date;
    }
    return AlarmKind::None;
}

void BeginAlarm(AlarmSchedule& schedule, AlarmKind kind) {
    if (kind != AlarmKind::None) {
        schedule.FiredAlarmKind = kind;
    }
}

const std::u16string& AlarmWindowText(const AlarmSchedule& schedule) {
    return schedule.FiredAlarmKind == AlarmKind::Time ? schedule.TimeAlarmTitle
                                                      : schedule.DateAlarmTitle;
}

void AlarmOkClicked(AlarmSchedule& schedule) {
    // Before any alarm has fired there is nothing to unarm; guessing the date
    // kind here would silently drop an armed date alarm.
    if (schedule.FiredAlarmKind == AlarmKind::Time) {
        UnarmTimeAlarm(schedule);
    } else if (schedule.FiredAlarmKind == AlarmKind::Date) {
        UnarmDateAlarm(schedule);
    }
}

AlarmKind FinishAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock) {
    if (schedule.FiredAlarmKind == AlarmKind::Time) {
        UnarmTimeAlarm(schedule);
        RebuildTimeAlarm(schedule, table, clock);
        // The date test of this tick, made only now that the window has closed.
        return DateAlarmDue(schedule, clock.Now()) ? AlarmKind::Date : AlarmKind::None;
    }
    if (schedule.FiredAlarmKind == AlarmKind::Date) {
        UnarmDateAlarm(schedule);
        RebuildDateAlarm(schedule, table, clock);
    }
    return AlarmKind::None;
}

}  // namespace mokulo
