#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPushButton;
class QWidget;

// The few ways the windows dress their controls.
namespace mokulo::ui {

// A button at its place in twips, in the Japanese UI font of that size.
QPushButton* PlaceButton(const QString& caption, const QRectF& twips, double points,
                         QWidget* parent);

// A button's face in the system's window colour, as the bar and the alarm
// window show theirs.
void UseWindowColour(QPushButton* button);

// Fills a window or label with a colour of its own.
void FillBackground(QWidget* widget, const QColor& colour);

}  // namespace mokulo::ui
