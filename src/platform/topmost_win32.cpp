#include <QWidget>

#include <windows.h>

#include "platform/topmost.h"

namespace mokulo::platform {

void MakeTopmost(QWidget* window) {
    // Neither place nor size changes; the window is put at the top of the
    // topmost windows. The result tells nothing the caller could act on.
    SetWindowPos(reinterpret_cast<HWND>(window->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace mokulo::platform
