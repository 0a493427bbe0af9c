#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/local_time.h"
#include "core/stamp_table.h"

// Alarms taken from stamp titles: a title beginning with "HH:MM" (or "H:MM")
// is a time alarm, one beginning with "YY/MM/DD HH:MM" (or "YY/MM/DD H:MM")
// a date alarm. Of each kind only the earliest one later than the moment of
// the build is armed. Every comparison is a plain comparison of UTF-16 code
// units, the order in which well-formed minutes and keys sort by time.
namespace mokulo {

// What an unarmed kind holds. They sort after every minute a clock shows and
// every day-and-minute key, so any real candidate replaces them, and no
// clock text ever equals them, so an unarmed kind never fires.
inline constexpr std::u16string_view kNoAlarmMinute = u"99:99";
inline constexpr std::u16string_view kNoAlarmDay = u"99/99/99";

// Caption of the alarm window.
inline constexpr std::u16string_view kAlarmWindowCaption = u"◆ ご主人様　お時間でございます ◆";

// The two kinds of alarm, and none.
enum class AlarmKind { None = 0, Time = 1, Date = 2 };

struct AlarmSchedule {
    // All texts start empty: no clock text is empty, so a tick that comes
    // before the first build fires nothing.
    std::u16string TimeAlarmAt;                  // "HH:MM" as the title wrote it, or kNoAlarmMinute
    std::u16string TimeAlarmTitle;               // meaningful only while TimeAlarmAt is armed
    std::u16string DateAlarmDay;                 // "YY/MM/DD" as the title wrote it, or kNoAlarmDay
    std::u16string DateAlarmAt;                  // "HH:MM" as the title wrote it, or kNoAlarmMinute
    std::u16string DateAlarmTitle;               // meaningful only while the date alarm is armed
    AlarmKind FiredAlarmKind = AlarmKind::None;  // the kind whose window is open
};

// The alarm minute of a time-alarm title, taken from the title's own
// characters ("9:30 A" gives "09:30"); nothing when the title is no time
// alarm. Hour and minute fields are read as numbers only for the range test,
// so "ab:cd" or " 9:30" pass and give minutes no clock ever shows.
std::optional<std::u16string> TimeAlarmMinute(std::u16string_view title);

struct DateAlarm {
    std::u16string Day;     // characters 1 to 8 as they stand
    std::u16string Minute;  // as TimeAlarmMinute forms it, from character 10 on
};

// The day and minute of a date-alarm title ("00/08/30 9:05 D" gives
// "00/08/30" and "09:05"); nothing when the title is no date alarm.
std::optional<DateAlarm> DateAlarmOf(std::u16string_view title);

// "YY/MM/DD HH:MM": the text a date alarm is ordered by.
std::u16string DateAlarmKey(std::u16string_view day, std::u16string_view minute);

// Arms both kinds afresh from the table's titles, in list order. The clock is
// read anew for every alarm title, so a scan that crosses a minute boundary
// judges later titles by the later minute.
void RebuildAlarmSchedule(AlarmSchedule& schedule, const StampTable& table, const Clock& clock);
// Arms the time kind afresh; the date kind is left as it is.
void RebuildTimeAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock);
// Arms the date kind afresh; the time kind is left as it is.
void RebuildDateAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock);

// The steps of the alarm half of the once-a-second tick, cut where the alarm
// window is shown; BarSession (bar_session.h) takes them in order.

// The alarm due at this moment: the time alarm if the current minute is the
// armed one, otherwise the date alarm if today and the current minute are
// its day and minute. The clock is read once.
AlarmKind FirstDueAlarm(const AlarmSchedule& schedule, const Clock& clock);

// Records which kind fired, before its window opens. None changes nothing.
void BeginAlarm(AlarmSchedule& schedule, AlarmKind kind);

// The text the alarm window shows: the whole title of the alarm that fired.
const std::u16string& AlarmWindowText(const AlarmSchedule& schedule);

// The OK button: the fired kind is no longer armed.
void AlarmOkClicked(AlarmSchedule& schedule);

// After the window has closed: unarms the fired kind and rebuilds it from the
// clock of this moment, so only later alarms are armed. When a time alarm was
// shown and the date alarm is due now (the clock read anew), returns Date and
// that window follows; otherwise None.
AlarmKind FinishAlarm(AlarmSchedule& schedule, const StampTable& table, const Clock& clock);

}  // namespace mokulo
