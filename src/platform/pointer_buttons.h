#pragma once

namespace mokulo::platform {

// True while a mouse button is held down anywhere, even while another
// program (the window manager, moving or sizing a window) holds the pointer.
bool PointerButtonHeld();

}  // namespace mokulo::platform
