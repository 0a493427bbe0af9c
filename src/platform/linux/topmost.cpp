#include <QWidget>

#include "platform/topmost.h"

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    // The window manager keeps a window with Qt's stay-on-top flag above the
    // others; Qt keeps the flag through its own window changes.
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // New flags make Qt recreate the window hidden; bring a shown one
        // back at the same place and size.
        const bool shown = window->isVisible();
        const QPoint place = window->pos();
        const QSize size = window->size();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown) {
            window->move(place);
            window->resize(size);
            window->show();
        }
    }
    window->raise();
}

}  // namespace mokulo::platform
