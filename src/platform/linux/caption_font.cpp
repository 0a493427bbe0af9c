#include "platform/caption_font.h"

namespace mokulo::platform {

bool CaptionTakesTheBarsOwnFace() {
    // FreeType maps each font file it opens into the process, and the pages a
    // measurement reads stay there: measuring a second Japanese family for
    // the caption (IPAPGothic beside the lists' IPAGothic, which fit the same
    // size) kept 2.2 MB of it resident for the program's whole life.
    return true;
}

}  // namespace mokulo::platform
