#include <QWidget>

#include "platform/stays_on_top_hint.h"
#include "platform/topmost.h"

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    SetStaysOnTopHint(window);
    window->raise();
}

}  // namespace mokulo::platform
