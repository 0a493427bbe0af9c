#include <QtTest>

#include <csignal>

#include "platform/termination_signal.h"

using namespace mokulo::platform;

class TerminationSignalTest : public QObject {
    Q_OBJECT
  private slots:
    void requestReachesTheHandlerThroughTheEventLoop() {
        int calls = 0;
        OnTerminationRequest([&calls] { ++calls; });
        std::raise(SIGTERM);
        QCOMPARE(calls, 0);  // never inside the signal handler itself
        QTRY_COMPARE(calls, 1);
        std::raise(SIGHUP);  // a second request while closing changes nothing
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TerminationSignalTest)
#include "termination_signal_test.moc"
