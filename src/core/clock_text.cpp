/*
 * Formats one LocalDateTime reading as fixed-width, zero-padded texts, used both in the caption
 * and for alarm matching.
 */
#include "core/clock_text.h"

#include <cstddef>

namespace mokulo {

namespace {

// Zero-padded to at least `width` digits; a wider value keeps all its digits.
std::u16string Padded(int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // The pad count is width minus digit count, or zero when the value is already that wide: 7 at
    // width 2 gives "07", while 2026 at width 2 stays "2026".
    std::u16string text(digits.size() < width ? width - digits.size() : 0, u'0');
    text.append(digits.begin(), digits.end());
    return text;
}

}  // namespace

std::u16string TimeText(const LocalDateTime& now) {
    return Padded(now.hour, 2) + u':' + Padded(now.minute, 2) + u':' + Padded(now.second, 2);
}

std::u16string DateText(const LocalDateTime& now) {
    return Padded(now.year, 4) + u'/' + Padded(now.month, 2) + u'/' + Padded(now.day, 2);
}

std::u16string CurrentMinuteText(const LocalDateTime& now) {
    return Padded(now.hour, 2) + u':' + Padded(now.minute, 2);
}

std::u16string TodayText(const LocalDateTime& now) {
    // A four-digit year gives "2026/12/31", all ten characters kept; the erase then drops the
    // leading "20", leaving "26/12/31".
    std::u16string text = DateText(now).substr(0, 10);
    if (text.size() > 8) {
        text.erase(0, text.size() - 8);
    }
    return text;
}

std::u16string NowKeyText(const LocalDateTime& now) {
    return TodayText(now) + u' ' + CurrentMinuteText(now);
}

}  // namespace mokulo
