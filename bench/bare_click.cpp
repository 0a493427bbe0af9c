// The floor for the benchmark's click: a bare list whose click puts a text on
// the clipboard and does nothing else, so that what the bar's click costs
// beyond it is the bar's own doing. Row 0 copies a short text, row 1 a text
// the size of the bar's largest body (32,000 bytes in Shift-JIS).
#include <QApplication>
#include <QClipboard>
#include <QListWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList texts{QStringLiteral("short"), QString(15999, QChar(0x3042))};
    QListWidget list;
    list.setWindowTitle(QStringLiteral("bare click"));
    // The bar's client area at 96 dpi; rows as high as the bar's.
    list.resize(219, 65);
    for (const QString& title : {QStringLiteral("short"), QStringLiteral("long")}) {
        auto* item = new QListWidgetItem(title, &list);
        item->setSizeHint(QSize(200, 17));
    }
    QObject::connect(&list, &QListWidget::itemClicked, [&](QListWidgetItem* item) {
        QGuiApplication::clipboard()->setText(texts.value(list.row(item)));
    });
    list.show();
    return QApplication::exec();
}
