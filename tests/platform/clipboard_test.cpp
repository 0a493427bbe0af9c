/*
 * Checks the clipboard wrapper against Qt's own clipboard. Text goes in and comes back with its
 * line breaks, and Clear leaves no formats. SetText swaps every text form for the new text but
 * keeps pictures and file lists, while ReplaceAllWithText leaves only plain text. IsTextFormat
 * must sort format names into text and other data.
 */
#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard.h"

using namespace mokulo::platform;

class ClipboardTest : public QObject {
    Q_OBJECT
  private slots:
    void putsAndGetsText() {
        QtClipboard clipboard;
        // Starting from a cleared clipboard shows that Text gives an empty string when there is
        // nothing.
        clipboard.Clear();
        QCOMPARE(clipboard.Text(), QString());
        const QString text = QStringLiteral(">>一行目\r\n>>二行目\r\n");
        clipboard.SetText(text);
        QCOMPARE(clipboard.Text(), text);
        clipboard.Clear();
        QCOMPARE(clipboard.Text(), QString());
        // After Clear, Qt may report no mime data at all or an object with no formats; both count
        // as empty.
        const QMimeData* left = QGuiApplication::clipboard()->mimeData();
        QVERIFY(left == nullptr || left->formats().isEmpty());
    }

    void setTextReplacesAllFormsOfTextAndKeepsOtherData() {
        // setMimeData takes ownership of this object, so it is not deleted here.
        auto* held = new QMimeData;
        held->setText(QStringLiteral("old"));
        held->setHtml(QStringLiteral("<p>old</p>"));
        held->setData(QStringLiteral("application/x-picture"), "\x01\x02");
        held->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))});
        QGuiApplication::clipboard()->setMimeData(held);

        QtClipboard clipboard;
        clipboard.SetText(QStringLiteral("new"));

        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(now->text(), QStringLiteral("new"));
        // The HTML form of the old text goes with it, while the custom data and the URL list
        // survive.
        QVERIFY(!now->hasHtml());
        QCOMPARE(now->data(QStringLiteral("application/x-picture")), QByteArray("\x01\x02"));
        QCOMPARE(now->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))});
    }

    void replacingAllLeavesTheTextAlone() {
        auto* held = new QMimeData;
        held->setHtml(QStringLiteral("<p>old</p>"));
        held->setData(QStringLiteral("application/x-picture"), "\x01\x02");
        QGuiApplication::clipboard()->setMimeData(held);

        QtClipboard clipboard;
        clipboard.ReplaceAllWithText(QStringLiteral("new"));

        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(now->text(), QStringLiteral("new"));
        // Every other format is gone, not just the text ones.
        QCOMPARE(now->formats(), QStringList{QStringLiteral("text/plain")});
    }

    void tellsTextFormatsFromOtherData() {
        // Names match regardless of case and of parameters such as charset, and the Windows
        // clipboard names for rich text and HTML count as text.
        for (const char* text :
             {"text/plain", "text/plain;charset=utf-8", "text/html", "TEXT/RTF", "application/rtf",
              "application/x-qt-windows-mime;value=\"Rich Text Format\"",
              "application/x-qt-windows-mime;value=\"HTML Format\""}) {
            QVERIFY2(IsTextFormat(QString::fromLatin1(text)), text);
        }
        // text/uri-list counts as other data although it begins with text/, as does the Windows
        // file-name format.
        for (const char* other : {"text/uri-list", "image/png", "application/x-qt-image",
                                  "application/x-qt-windows-mime;value=\"FileName\""}) {
            QVERIFY2(!IsTextFormat(QString::fromLatin1(other)), other);
        }
    }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
