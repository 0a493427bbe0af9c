#include "core/caption_samples.h"

#include "core/calculator.h"
#include "core/clock_caption.h"
#include "core/number_text.h"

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
    // one, with a sign, and an operator typed after them.
    for (double result : {-1.23456789012346e+15, -0.00123456789012346, -888888888888888.0}) {
        texts.push_back(WriteNumber(result) + u"*");
    }
    texts.emplace_back(kVersionCaption);
    texts.emplace_back(kBackToClockCaption);
    texts.emplace_back(kAlarmBackToClockCaption);
    return texts;
}

}  // namespace mokulo
