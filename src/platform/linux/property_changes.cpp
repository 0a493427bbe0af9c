#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/linux/x11_connection.h"
#include "platform/property_changes.h"

namespace mokulo::platform {

void IgnorePropertyChanges(QWidget* window) {
    xcb_connection_t* const connection = X11Connection();
    if (connection == nullptr) {
        return;  // not on X
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Only this program's own selection changes: the window manager's, and
    // any other client's, stay as they are.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        nullptr),
        &std::free);
    if (!attributes) {
        return;
    }
    const uint32_t events = attributes->your_event_mask & ~uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
}

}  // namespace mokulo::platform
