#include "platform/fonts.h"

#include "platform/fallback_log.h"

#include <QFontDatabase>

namespace mokulo::platform {

QString ChooseJapaneseUiFamily(const QStringList& installedFamilies) {
    // Each choice under the names a font database may list it by; Windows
    // lists MS Gothic by its English name, fontconfig may add the Japanese one.
    static const QStringList kChoices[] = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")},
        {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")},
        {QStringLiteral("Noto Sans Mono CJK JP")},
    };
    for (const QStringList& names : kChoices) {
        for (const QString& name : names) {
            for (const QString& installed : installedFamilies) {
                if (installed.compare(name, Qt::CaseInsensitive) == 0) {
                    return installed;
                }
            }
        }
    }
    return {};
}

QFont JapaneseUiFont(double pointSize) {
    const QString family = ChooseJapaneseUiFamily(QFontDatabase::families());
    if (family.isEmpty()) {
        LogFallbackOnce(
            QStringLiteral("no Japanese UI font installed: "
                           "the system's fixed font shows the stamps"));
    }
    QFont font =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace mokulo::platform
