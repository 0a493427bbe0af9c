/*
 * Paints the button as its style does, then adds the shared focus outline over the whole button
 * whenever it holds keyboard focus.
 */
#include "ui/focus_marked_button.h"

#include <QPainter>

#include "ui/controls.h"

namespace mokulo::ui {

FocusMarkedButton::FocusMarkedButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void FocusMarkedButton::paintEvent(QPaintEvent* event) {
    // The style's own painting comes first, so the outline lands on top of it.
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        PaintFocusOutline(painter, rect(), palette());
    }
}

}  // namespace mokulo::ui
