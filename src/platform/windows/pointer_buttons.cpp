#include <windows.h>

#include "platform/pointer_buttons.h"

namespace mokulo::platform {

bool PointerButtonHeld() {
    // Sizing by a window's border runs in a loop of the system's while the
    // button is down; the high bit says the button is down now.
    return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 ||
           GetAsyncKeyState(VK_MBUTTON) < 0;
}

}  // namespace mokulo::platform
