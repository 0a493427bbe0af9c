#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;
class QPushButton;
class QRect;
class QWidget;

// The few ways the windows dress their controls.
namespace mokulo::ui {

// A button at its place in twips, in the Japanese UI font of that size, with
// a focus mark that shows.
QPushButton* PlaceButton(const QString& caption, const QRectF& twips, double points,
                         QWidget* parent);

// A button's face in the system's window colour, as the bar and the alarm
// window show theirs.
void UseWindowColour(QPushButton* button);

// Fills a window or label with a colour of its own. Its text, and that of
// the controls inside that draw on the same colour (labels, scroll bars),
// takes a fixed colour too: the theme's text colour is chosen for the
// theme's background, and a dark theme's near-white would vanish on a light
// colour of ours.
void FillBackground(QWidget* widget, const QColor& colour);

// Black or white, whichever stands out more on `background`.
QColor InkOn(const QColor& background);

// The keyboard focus as a clear outline just inside `area` of the widget
// being painted, whatever the style draws of it (many draw nothing on a list
// and a faint line on a button).
void PaintFocusOutline(QPainter& painter, const QRect& area, const QPalette& look);

}  // namespace mokulo::ui
