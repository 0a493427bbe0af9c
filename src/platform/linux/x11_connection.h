#pragma once

#include <xcb/xcb.h>

namespace mokulo::platform {

// Qt's own connection to the X server, for the few X calls Qt has no word
// for; nullptr when the program does not run on X (a Wayland session without
// XWayland, or Qt's offscreen platform).
xcb_connection_t* X11Connection();

}  // namespace mokulo::platform
