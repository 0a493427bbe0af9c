#pragma once

#include <string>

#include "core/local_time.h"

// The clock's texts. The caption shows TimeText and DateText; the alarms
// compare CurrentMinuteText, TodayText and NowKeyText with the texts taken
// from stamp titles, character by character, so these forms must not vary.
namespace mokulo {

// "HH:MM:SS", 24-hour clock, two digits each.
std::u16string TimeText(const LocalDateTime& now);

// "YYYY/MM/DD", the bar's short date form.
std::u16string DateText(const LocalDateTime& now);

// "HH:MM", the form an alarm minute takes in a title.
std::u16string CurrentMinuteText(const LocalDateTime& now);

// "YY/MM/DD": of DateText, the first ten characters and of those the last
// eight, which is the day as a date alarm's title writes it.
std::u16string TodayText(const LocalDateTime& now);

// "YY/MM/DD HH:MM": today, one blank, the current minute. Both halves come
// from the same reading, so the key never pairs one day with another's minute.
std::u16string NowKeyText(const LocalDateTime& now);

}  // namespace mokulo
