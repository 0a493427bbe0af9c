#pragma once

#include <QCoreApplication>
#include <QLocale>

namespace mokulo::platform {

// Qt's own texts (the Open dialog's "Look in" and "Open", the buttons of the
// message boxes) in the user's language, as the rest of the program speaks
// Japanese. Where Qt's translations are not installed nothing changes.
// Returns whether a translation was loaded.
bool LoadQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale());

}  // namespace mokulo::platform
