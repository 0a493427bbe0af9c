#include "ui/controls.h"

#include <QGuiApplication>
#include <QPushButton>

#include "platform/fonts.h"
#include "platform/twips.h"

namespace mokulo::ui {

QPushButton* PlaceButton(const QString& caption, const QRectF& twips, double points,
                         QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(platform::TwipsToPixels(twips));
    button->setFont(platform::JapaneseUiFont(points));
    return button;
}

void UseWindowColour(QPushButton* button) {
    QPalette look = button->palette();
    look.setColor(QPalette::Button, QGuiApplication::palette().color(QPalette::Base));
    button->setPalette(look);
}

void FillBackground(QWidget* widget, const QColor& colour) {
    QPalette look = widget->palette();
    look.setColor(QPalette::Window, colour);
    widget->setPalette(look);
    widget->setAutoFillBackground(true);
}

}  // namespace mokulo::ui
