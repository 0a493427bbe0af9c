#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/calculator.h"
#include "core/local_time.h"

// The bar's caption as a clock: free resources, time, date and weekday mark.
// The caption is shared with the calculator; the clock writes it only while
// the calculator is idle.
namespace mokulo {

// Weekday number (Sunday = 1 through Saturday = 7) to its one-kanji mark;
// index 0 holds Sunday.
inline constexpr std::array<std::u16string_view, 7> WeekdayMarkTable = {u"日", u"月", u"火", u"水",
                                                                        u"木", u"金", u"土"};

// The mark of a weekday number; empty for a number outside 1 to 7, so a
// confused clock shows "()" rather than bringing the bar down.
std::u16string_view WeekdayMarkOf(int weekdayNumber);

// " 57%  12:34:56  1999/12/31(金)": the percentage in sign form (a blank
// before zero and positive figures, "-" before negative ones), "%  ", the
// time, two blanks, the date and the mark in parentheses.
std::u16string ComposeClockCaption(int freeResourcePercent, const LocalDateTime& now,
                                   std::u16string_view weekdayMark);

// The clock half of the once-a-second tick, with the weekday mark it keeps
// between ticks.
class ClockCaption {
  public:
    // Takes the mark of the clock's current weekday. Start-up calls this
    // before the first tick.
    void RefreshWeekdayMark(const Clock& clock);

    // The new caption, or nothing while `calcState` is anything but the
    // calculator's idle state (then the caption, the mark and the
    // percentage are all left alone). The clock is read once, so the mark
    // always belongs to the date shown beside it, even across midnight.
    std::optional<std::u16string> ClockHalf(CalcState calcState,
                                            const std::function<int()>& freeResourcePercent,
                                            const Clock& clock);

    const std::u16string& WeekdayMark() const { return weekdayMark_; }

  private:
    void TakeWeekdayMarkOf(const LocalDateTime& now);

    std::u16string weekdayMark_;
};

}  // namespace mokulo
