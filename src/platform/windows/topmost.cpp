#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include "platform/topmost.h"

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    // Qt's stay-on-top flag first: Qt keeps it through its own window
    // changes, which a bare SetWindowPos would lose whenever Qt recreates the
    // native window.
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
    // To the top of the topmost windows, neither moved nor resized. Only the
    // Windows platform plugin's window ids are window handles.
    if (window->isVisible() && QGuiApplication::platformName() == QLatin1String("windows")) {
        SetWindowPos(reinterpret_cast<HWND>(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace mokulo::platform
