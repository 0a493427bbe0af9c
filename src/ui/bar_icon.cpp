#include "ui/bar_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace mokulo::ui {

QIcon BarIcon() {
    // The menu's own pictures, compiled in so the window and the menu entry
    // show the same stamp and a portable copy stays a single file. Read as
    // the PNGs they are: a reader left to guess the format loads every
    // image plugin Qt has to ask each of them.
    QIcon icon;
    for (int size : {32, 48, 64, 128}) {
        QImageReader reader(QStringLiteral(":/icons/mokulo-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace mokulo::ui
