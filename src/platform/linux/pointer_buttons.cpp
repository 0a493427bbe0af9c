#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/linux/x11_connection.h"
#include "platform/pointer_buttons.h"

namespace mokulo::platform {

bool PointerButtonHeld() {
    xcb_connection_t* const connection = X11Connection();
    if (connection == nullptr) {
        return false;
    }
    // The server's own view of the buttons: while the window manager grabs
    // the pointer for a drag, Qt hears of no press or release.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
    constexpr uint16_t kButtons =
        XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
    return reply && (reply->mask & kButtons) != 0;
}

}  // namespace mokulo::platform
