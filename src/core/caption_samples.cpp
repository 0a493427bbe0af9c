#include "core/caption_samples.h"

#include "core/calculator.h"
#include "core/clock_caption.h"

namespace mokulo {

std::vector<std::u16string> WidestCaptionTexts() {
    std::vector<std::u16string> texts;
    // Three-digit percentage, two-digit month and day; every weekday's mark,
    // since a proportional font gives the kanji different widths.
    LocalDateTime latest;
    latest.year = 2026;
    latest.month = 12;
    latest.day = 31;
    latest.hour = 23;
    latest.minute = 59;
    latest.second = 59;
    for (std::u16string_view mark : WeekdayMarkTable) {
        texts.push_back(ComposeClockCaption(100, latest, mark));
    }
    // Fifteen significant digits at their longest: in exponent form and below
    // one, with a sign, and an operator typed after them. Written out as
    // WriteNumber writes them (a test holds them to it): formatting them at
    // every start would page in the C++ library's number printing and its
    // tables for three texts that never change.
    for (const char16_t* result :
         {u"-1.23456789012346E+15*", u"-0.00123456789012346*", u"-888888888888888*"}) {
        texts.emplace_back(result);
    }
    texts.emplace_back(kVersionCaption);
    texts.emplace_back(kBackToClockCaption);
    texts.emplace_back(kAlarmBackToClockCaption);
    return texts;
}

}  // namespace mokulo
