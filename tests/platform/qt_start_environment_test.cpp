/*
 * Checks QtStartEnvironment, which on a Wayland session forces Qt onto X11 while Qt starts and
 * takes those settings back out when Restore is called. Each test begins from the state init sets
 * up: the three variables unset and DISPLAY present.
 */
#include <QtTest>

#include "platform/qt_start_environment.h"

using namespace mokulo::platform;

// What the bar sets for Qt's start must reach Qt, and must not reach the
// programs the bar starts afterwards.
class QtStartEnvironmentTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        for (const char* name : {"QT_QPA_PLATFORM", "QT_XCB_NO_MITSHM", "WAYLAND_DISPLAY"}) {
            qunsetenv(name);
        }
        // DISPLAY alone marks an X11 session; tests that want Wayland add WAYLAND_DISPLAY
        // themselves.
        qputenv("DISPLAY", ":9");
    }

    void settingsHoldWhileQtStartsAndGoAfterwards() {
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        QtStartEnvironment environment;
#if !defined(_WIN32)
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("1"));
#endif
        environment.Restore();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
        QCOMPARE(qgetenv("WAYLAND_DISPLAY"), QByteArray("wayland-0"));
    }

    void theUsersOwnSettingsStayAsTheyAre() {
        qputenv("WAYLAND_DISPLAY", "wayland-0");
        qputenv("QT_QPA_PLATFORM", "wayland");
        qputenv("QT_XCB_NO_MITSHM", "0");
        {
            // The user's own values must survive both the constructor and the destructor at the
            // end of this block.
            QtStartEnvironment environment;
            QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
            QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("0"));
        }
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("0"));
    }

    void x11SessionsKeepQtsOwnChoiceOfPlatform() {
        QtStartEnvironment environment;
        // With no WAYLAND_DISPLAY set, nothing is forced.
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
};

QTEST_APPLESS_MAIN(QtStartEnvironmentTest)
#include "qt_start_environment_test.moc"
