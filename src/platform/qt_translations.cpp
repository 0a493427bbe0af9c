/*
 * Loads Qt's qtbase translation for a locale from Qt's installed translations folder and installs
 * it on the application.
 */
#include "platform/qt_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace mokulo::platform {

bool LoadQtTranslations(QCoreApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On failure the translator is deleted rather than left parented to the application.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace mokulo::platform
