#include "platform/caption_font.h"

namespace mokulo::platform {

bool CaptionTakesTheBarsOwnFace() {
    // Windows keeps its fonts in a cache of the system's, shared by every
    // program; the caption keeps the look of Windows' own UI faces.
    return false;
}

}  // namespace mokulo::platform
