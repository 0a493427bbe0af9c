#include "platform/topmost.h"

#include <QWidget>

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    // Qt's stay-on-top flag first: the window manager keeps such a window
    // above the others, and Qt keeps the flag through its own window changes
    // (which a bare native call would lose whenever Qt recreates the window).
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
    RaiseTopmost(window);
}

}  // namespace mokulo::platform
