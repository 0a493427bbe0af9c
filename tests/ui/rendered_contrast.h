#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// Contrast between two drawn colours as WCAG 2 measures it: 1 for the same
// lightness, 21 for black on white. Worked out here, apart from the
// program's own reckoning, so that a test does not grade with the rule it
// checks.
namespace mokulo::ui::test {

inline double RelativeLuminance(const QColor& colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

inline double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace mokulo::ui::test
