#include "ui/controls.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>

#include "platform/fonts.h"
#include "platform/twips.h"
#include "ui/focus_marked_button.h"

#include <algorithm>

namespace mokulo::ui {

namespace {

// x to the power 2.4, for x in (0, 1]: x² times y, where y = x^0.4 is the
// root of y⁵ = x², found by Newton's method from 1, which approaches it from
// above. Not std::pow: for one colour choice at start it would page in the
// C library's pow, its variants and tables, a quarter of a megabyte that
// stays resident all day.
double PowerTwoPointFour(double x) {
    const double square = x * x;
    double y = 1.0;
    for (int i = 0; i < 24; ++i) {
        const double y2 = y * y;
        y = (4.0 * y + square / (y2 * y2)) / 5.0;
    }
    return square * y;
}

// Relative luminance, as WCAG 2 defines it for sRGB.
double Luminance(const QColor& colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : PowerTwoPointFour((channel + 0.055) / 1.055);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Thick enough to see at a glance on a control twenty pixels high.
constexpr int kFocusWidth = 2;

// From 1 (the same lightness) to 21 (black on white), as WCAG reckons it.
double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

QPushButton* PlaceButton(const QString& caption, const QRectF& twips, double points,
                         QWidget* parent) {
    auto* button = new FocusMarkedButton(caption, parent);
    button->setGeometry(platform::TwipsToPixels(twips));
    button->setFont(platform::JapaneseUiFont(points));
    return button;
}

void UseWindowColour(QPushButton* button) {
    QPalette look = button->palette();
    look.setColor(QPalette::Button, QGuiApplication::palette().color(QPalette::Base));
    button->setPalette(look);
}

void FillBackground(QWidget* widget, const QColor& colour) {
    QPalette look = widget->palette();
    look.setColor(QPalette::Window, colour);
    look.setColor(QPalette::WindowText, InkOn(colour));
    widget->setPalette(look);
    widget->setAutoFillBackground(true);
}

QColor InkOn(const QColor& background) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

void PaintFocusOutline(QPainter& painter, const QRect& area, const QPalette& look) {
    // The selection colour, as the frame of a focused text box has it; drawn
    // as four strips so that no pen rounding puts it half outside.
    const QColor colour = look.color(QPalette::Active, QPalette::Highlight);
    const int w = std::min({kFocusWidth, area.width() / 2, area.height() / 2});
    painter.fillRect(QRect(area.left(), area.top(), area.width(), w), colour);
    painter.fillRect(QRect(area.left(), area.bottom() - w + 1, area.width(), w), colour);
    painter.fillRect(QRect(area.left(), area.top(), w, area.height()), colour);
    painter.fillRect(QRect(area.right() - w + 1, area.top(), w, area.height()), colour);
}

}  // namespace mokulo::ui
