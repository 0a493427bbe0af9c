#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include "platform/stays_on_top_hint.h"
#include "platform/topmost.h"

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    // Qt keeps the flag through its own window changes, which a bare
    // SetWindowPos would lose whenever Qt recreates the native window.
    SetStaysOnTopHint(window);
    // To the top of the topmost windows, neither moved nor resized. Only the
    // Windows platform plugin's window ids are window handles.
    if (window->isVisible() && QGuiApplication::platformName() == QLatin1String("windows")) {
        SetWindowPos(reinterpret_cast<HWND>(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace mokulo::platform
