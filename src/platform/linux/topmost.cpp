/*
 * Raises the window in the stacking order through QWidget::raise only.
 */
#include <QWidget>

#include "platform/topmost.h"

namespace mokulo::platform {

void RaiseTopmost(QWidget* window) {
    window->raise();
}

}  // namespace mokulo::platform
