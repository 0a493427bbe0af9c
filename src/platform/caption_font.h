#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

// The bold font of a caption the program draws itself, sized so that given
// texts show whole in a given box.
namespace mokulo::platform {

// The bar's own Japanese face (JapaneseUiFont's) where this OS wants it,
// else of the installed Japanese UI families (Windows' and the ones the
// Debian packages bring) the one that shows every text of `texts` at the
// largest pixel size within `box` (logical pixels); the earlier family of the
// list on a tie. Bold, at the largest size that fits. Without any of them,
// the system's title font, sized the same way.
QFont CaptionFont(const QStringList& texts, QSize box);

// Whether the caption takes the face the bar's list and buttons use rather
// than the best-fitting UI family: this OS's rule.
bool CaptionTakesTheBarsOwnFace();

// The largest pixel size, down to 6, at which `font` shows every text within
// `box`; 0 when not even that fits.
int LargestFittingPixelSize(QFont font, const QStringList& texts, QSize box);

}  // namespace mokulo::platform
