/*
 * Checks LoadQtTranslations. After Japanese is loaded into the application, Qt's own file dialog
 * must show Japanese button labels, and an unsupported language must report false. The Japanese
 * test is skipped when the loader reports that Qt's translation files are absent.
 */
#include <QtTest>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "platform/qt_translations.h"

// Qt's own dialogs speak Japanese beside the program's own texts.
class QtTranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void theOpenDialogSpeaksJapanese() {
        if (!mokulo::platform::LoadQtTranslations(*qApp,
                                                  QLocale(QLocale::Japanese, QLocale::Japan))) {
            QSKIP("Qt's Japanese translation is not installed (qt6-translations-l10n)");
        }
        QFileDialog dialog;
        // Qt's own widget dialog is needed here, because a native dialog has no QDialogButtonBox
        // child to inspect.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        // The failure message prints the actual label, so a wrong or missing translation shows
        // what was found.
        QVERIFY2(buttons->button(QDialogButtonBox::Open)->text().contains(QStringLiteral("開く")),
                 qPrintable(buttons->button(QDialogButtonBox::Open)->text()));
        QVERIFY2(buttons->button(QDialogButtonBox::Cancel)
                     ->text()
                     .contains(QStringLiteral("キャンセル")),
                 qPrintable(buttons->button(QDialogButtonBox::Cancel)->text()));
    }

    void anUnknownLanguageChangesNothing() {
        QVERIFY(!mokulo::platform::LoadQtTranslations(*qApp, QLocale(QLocale::Sanskrit)));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
