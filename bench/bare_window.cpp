// The floor for the start-up benchmark: what any Qt Widgets program costs to
// do the bar's visible job in the plainest way. A list of 1000 Japanese rows
// and a clock in the title, set once a second; no files, no frame of its own,
// no calculator. Every difference from the bar is the bar's own doing.
#include <QApplication>
#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QListWidget window;
    // The bar's client area at 96 dpi (3285 x 975 twips).
    window.resize(219, 65);
    for (int i = 0; i < 1000; ++i) {
        window.addItem(QStringLiteral("スタンプ見本 %1 番目の定型文").arg(i + 1));
    }
    // A caption as long as the bar's clock, in the same characters.
    const auto setClock = [&window] {
        const QDateTime now = QDateTime::currentDateTime();
        window.setWindowTitle(QStringLiteral("86% ") + now.toString(QStringLiteral("HH:mm:ss yyyy/MM/dd")) +
                              QStringLiteral("(日)"));
    };
    setClock();
    QTimer clock;
    clock.setInterval(1000);
    QObject::connect(&clock, &QTimer::timeout, &window, setClock);
    clock.start();
    window.show();
    return QApplication::exec();
}
