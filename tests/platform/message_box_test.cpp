/*
 * Checks that QtMessageBoxes::Show opens a modal box that blocks until dismissed, with the
 * expected text, icon, title and only an OK button. A zero-delay timer queued before Show fires
 * from inside the box's own event loop. It records what the box displays and clicks OK so that
 * Show can return. The test then compares those records with each data row.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/message_box.h"

using namespace mokulo;
using namespace mokulo::platform;

class MessageBoxTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives the input text, icon and title, then what the box must show; an empty title
    // becomes the application title.
    void showsModalBoxWithOkOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageIcon>("given");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("CR breaks the line, no title")
            << QStringLiteral(
                   "ファイルの存在、拡張子とアプリケーションの\r関連付けを確認してください。")
            << MessageIcon::None << QString()
            << QStringLiteral(
                   "ファイルの存在、拡張子とアプリケーションの\n関連付けを確認してください。")
            << int(QMessageBox::NoIcon) << QStringLiteral("Mokulo");
        // CR LF must turn into a single LF, not two line breaks.
        QTest::newRow("stop icon, CR LF is one break")
            << QStringLiteral("a\r\nb") << MessageIcon::Stop << QStringLiteral("t")
            << QStringLiteral("a\nb") << int(QMessageBox::Critical) << QStringLiteral("t");
        // Plain text format keeps the tags visible instead of rendering them as bold.
        QTest::newRow("exclamation icon, text is not markup")
            << QStringLiteral("<b>0</b>") << MessageIcon::Exclamation << QString()
            << QStringLiteral("<b>0</b>") << int(QMessageBox::Warning) << QStringLiteral("Mokulo");
    }
    void showsModalBoxWithOkOnly() {
        QFETCH(QString, text);
        QFETCH(MessageIcon, given);
        QFETCH(QString, title);

        QMessageBox* seen = nullptr;
        QString seenText;
        QString seenTitle;
        int seenIcon = -1;
        bool plain = false;
        QMessageBox::StandardButtons buttons;
        // Read the box while Show is blocked in it, then press OK.
        QTimer::singleShot(0, [&] {
            // This is null when the active modal widget is not a message box; the fields then keep
            // their defaults and the checks after Show fail.
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (seen != nullptr) {
                seenText = seen->text();
                seenTitle = seen->windowTitle();
                seenIcon = seen->icon();
                plain = seen->textFormat() == Qt::PlainText;
                buttons = seen->standardButtons();
                // Without this click Show would never return and the test would hang.
                seen->button(QMessageBox::Ok)->click();
            }
        });
        QtMessageBoxes boxes;
        boxes.Show(text, given, title);

        QVERIFY(seen != nullptr);
        QTEST(seenText, "shownText");
        QTEST(seenIcon, "icon");
        QTEST(seenTitle, "shownTitle");
        QVERIFY(plain);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
