#include <QWidget>

#include "platform/floating.h"

namespace mokulo::platform {

void AskToFloat(QWidget* /*window*/) {
    // Windows has no tiling window manager that asks for this: every
    // top-level window keeps the size and place it gives itself.
}

}  // namespace mokulo::platform
