/*
 * Checks MakeTopmost. It must add the stay-on-top flag to a window without hiding it, moving it,
 * dropping its other flags or adding a close button. It must also leave a hidden window hidden.
 */
#include <QtTest>

#include <QWidget>

#include "platform/topmost.h"

using namespace mokulo::platform;

class TopmostTest : public QObject {
    Q_OBJECT
  private slots:
    void shownWindowStaysShownInPlaceWithItsFlags() {
        QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window.setGeometry(100, 120, 227, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Geometry is read after the window is exposed, so any placement by the window system is
        // already part of it.
        const QRect place = window.geometry();

        MakeTopmost(&window);

        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), place);
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    }

    void hiddenWindowStaysHiddenUntilShown() {
        QWidget window;
        MakeTopmost(&window);
        QVERIFY(!window.isVisible());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TopmostTest)
#include "topmost_test.moc"
