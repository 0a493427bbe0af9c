#include "ui/bar_icon.h"

#include <QPainter>
#include <QPixmap>

namespace mokulo::ui {

QIcon BarIcon() {
    // 32 x 32 in a handful of plain colours, drawn rather than shipped so the
    // program stays a single file.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.setBrush(QColor(0, 255, 0));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    painter.setPen(QColor(0, 0, 128));
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("M"));
    return QIcon(picture);
}

}  // namespace mokulo::ui
