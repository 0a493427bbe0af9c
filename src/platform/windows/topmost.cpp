#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include "platform/topmost.h"

namespace mokulo::platform {

void RaiseTopmost(QWidget* window) {
    // To the top of the topmost windows, neither moved nor resized. Only the
    // Windows platform plugin's window ids are window handles.
    if (window->isVisible() && QGuiApplication::platformName() == QLatin1String("windows")) {
        SetWindowPos(reinterpret_cast<HWND>(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace mokulo::platform
