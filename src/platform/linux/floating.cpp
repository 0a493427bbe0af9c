#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/floating.h"
#include "platform/linux/x11_connection.h"

namespace mokulo::platform {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void AskToFloat(QWidget* window) {
    xcb_connection_t* const connection = X11Connection();
    if (connection == nullptr) {
        return;  // not on X (a Wayland session without XWayland for the bar)
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t typeAtom = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t utility = Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    if (typeAtom == XCB_ATOM_NONE || utility == XCB_ATOM_NONE) {
        return;
    }
    // The types stand in order of preference, and window managers take the
    // first they know: the normal type Qt put there stays first, so that
    // they keep the bar an ordinary window (a utility type first would lose
    // its taskbar entry, which metacity then skips). i3 and sway float a
    // window that names a utility type anywhere in the list.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, typeAtom, XCB_ATOM_ATOM, 0, 32);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<xcb_atom_t> types;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        types.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    if (types.empty()) {
        types.push_back(Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
    }
    for (xcb_atom_t type : types) {
        if (type == utility) {
            return;
        }
    }
    types.push_back(utility);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, typeAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

}  // namespace mokulo::platform
