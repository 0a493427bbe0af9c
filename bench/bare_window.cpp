// The floor for the start-up benchmark: what any Qt Widgets program costs to
// open one small window and then sit idle. It has no timer, no files and no
// children, so every difference from the bar is the bar's own doing.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    // The bar's client area at 96 dpi (3285 x 975 twips).
    window.resize(219, 65);
    window.setWindowTitle(QStringLiteral("bare window"));
    window.show();
    return QApplication::exec();
}
