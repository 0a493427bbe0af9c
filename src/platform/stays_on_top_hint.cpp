#include "platform/stays_on_top_hint.h"

#include <QWidget>

namespace mokulo::platform {

void SetStaysOnTopHint(QWidget* window) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return;
    }
    // New flags make Qt recreate the window hidden; bring a shown one back at
    // the same place and size.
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

}  // namespace mokulo::platform
