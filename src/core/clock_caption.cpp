/*
 * Builds the bar's clock caption (percentage in sign form, time, date and weekday mark) and hands
 * it out only while the calculator is idle. ClockHalf reads the percentage callback and the clock
 * once each, stores the weekday mark of that reading, then composes the text from it;
 * RefreshWeekdayMark sets the same mark before the first tick.
 */
#include "core/clock_caption.h"

#include "core/calculator.h"
#include "core/clock_text.h"

namespace mokulo {

namespace {

std::u16string SignForm(int value) {
    const std::string digits = std::to_string(value);
    // A blank takes the place a minus sign would hold, so only zero and positive values get one:
    // 57 gives " 57", -3 gives "-3".
    std::u16string text(value < 0 ? 0 : 1, u' ');
    text.append(digits.begin(), digits.end());
    return text;
}

}  // namespace

std::u16string_view WeekdayMarkOf(int weekdayNumber) {
    if (weekdayNumber < 1 || weekdayNumber > static_cast<int>(WeekdayMarkTable.size())) {
        return {};
    }
    return WeekdayMarkTable[static_cast<std::size_t>(weekdayNumber - 1)];
}

std::u16string ComposeClockCaption(int freeResourcePercent, const LocalDateTime& now,
                                   std::u16string_view weekdayMark) {
    std::u16string caption = SignForm(freeResourcePercent);
    caption += u"%  ";
    caption += TimeText(now);
    caption += u"  ";
    caption += DateText(now);
    caption += u'(';
    caption += weekdayMark;
    caption += u')';
    return caption;
}

void ClockCaption::RefreshWeekdayMark(const Clock& clock) {
    TakeWeekdayMarkOf(clock.Now());
}

void ClockCaption::TakeWeekdayMarkOf(const LocalDateTime& now) {
    weekdayMark_ = WeekdayMarkOf(now.weekday);
}

std::optional<std::u16string> ClockCaption::ClockHalf(
    CalcState calcState, const std::function<int()>& freeResourcePercent, const Clock& clock) {
    if (calcState != CalcState::Idle) {  // only an idle calculator leaves the caption to the clock
        return std::nullopt;
    }
    // Neither the callback nor the clock is touched while the calculator is busy.
    const int percent = freeResourcePercent();
    const LocalDateTime now = clock.Now();
    // The stored mark comes from this same reading, so WeekdayMark() matches the caption just
    // returned.
    TakeWeekdayMarkOf(now);
    return ComposeClockCaption(percent, now, weekdayMark_);
}

}  // namespace mokulo
