#include "ui/bar_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <bit>

namespace mokulo::ui {

QIcon BarIcon() {
    // The menu's own pictures, compiled in so the window and the menu entry
    // show the same stamp and a portable copy stays a single file. They are
    // stored as the pixels Qt draws with (premultiplied ARGB32, written by
    // packaging/icons/png-to-argb.py), so each image uses the resource's
    // bytes where they lie: no decoder is loaded and no copy is made.
    static_assert(std::endian::native == std::endian::little,
                  "the icon's pixels are stored little-endian");
    QIcon icon;
    for (int size : {32, 48, 64, 128}) {
        const QResource pixels(QStringLiteral(":/icons/mokulo-%1.argb").arg(size));
        icon.addPixmap(QPixmap::fromImage(
            QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

}  // namespace mokulo::ui
