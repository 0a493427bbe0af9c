/*
 * Asks Qt's native X11 application interface for its xcb connection; nullptr when that interface
 * is absent.
 */
#include "platform/linux/x11_connection.h"

#include <QGuiApplication>

namespace mokulo::platform {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace mokulo::platform
