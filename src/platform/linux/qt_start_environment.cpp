#include <QtGlobal>

#include "platform/qt_start_environment.h"

namespace mokulo::platform {

std::vector<std::pair<QByteArray, QByteArray>> QtStartSettings() {
    std::vector<std::pair<QByteArray, QByteArray>> settings;
    // Keeping the bar on top and at its saved place needs X11's window
    // rules; under a Wayland session the bar runs through XWayland when it
    // is there.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY")) {
        settings.emplace_back("QT_QPA_PLATFORM", "xcb");
    }
    // The clock repaints the caption every second. Through shared memory,
    // Qt asks the X server for a reply before each repaint of what it drew
    // last (so the server is done reading it), which wakes the program twice
    // more a second; sent over the connection, the few hundred pixels need no
    // reply at all.
    settings.emplace_back("QT_XCB_NO_MITSHM", "1");
    return settings;
}

}  // namespace mokulo::platform
