/*
 * Checks which Japanese interface font family is chosen from the installed ones, and that the font
 * built from it keeps the requested point size and resolves to that family on this machine.
 */
#include <QtTest>

#include <QFontDatabase>
#include <QFontInfo>

#include "platform/fonts.h"

using namespace mokulo::platform;

class FontsTest : public QObject {
    Q_OBJECT
  private slots:
    void picksFirstInstalledChoice_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        // The choice follows the function's own order, not the installed list's: MS Gothic wins
        // though IPAGothic is listed first, and IPAGothic wins over Noto in either order.
        QTest::newRow("MS Gothic first")
            << QStringList{"IPAGothic", "ＭＳ ゴシック", "Noto Sans Mono CJK JP"}
            << QStringLiteral("ＭＳ ゴシック");
        QTest::newRow("English name on Windows")
            << QStringList{"Arial", "MS Gothic"} << QStringLiteral("MS Gothic");
        QTest::newRow("IPA before Noto")
            << QStringList{"Noto Sans Mono CJK JP", "IPAGothic"} << QStringLiteral("IPAGothic");
        QTest::newRow("proportional IPA does not count")
            << QStringList{"IPAPGothic", "Noto Sans Mono CJK JP"}
            << QStringLiteral("Noto Sans Mono CJK JP");
        // With none of the known families installed, the choice is an empty string.
        QTest::newRow("none: system fixed font") << QStringList{"DejaVu Sans"} << QString();
    }
    void picksFirstInstalledChoice() {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QCOMPARE(ChooseJapaneseUiFamily(installed), chosen);
    }

    void fontHasSizeAndAnInstalledFamily() {
        const QFont font = JapaneseUiFont(11.25);
        QCOMPARE(font.pointSizeF(), 11.25);
        const QString chosen = ChooseJapaneseUiFamily(QFontDatabase::families());
        // On machines with none of the families, only the size is checked.
        if (!chosen.isEmpty()) {
            QCOMPARE(QFontInfo(font).family(), chosen);
        }
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
