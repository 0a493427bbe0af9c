#include "ui/bar_icon.h"

namespace mokulo::ui {

QIcon BarIcon() {
    // The menu's own pictures, compiled in so the window and the menu entry
    // show the same stamp and a portable copy stays a single file.
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/mokulo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace mokulo::ui
