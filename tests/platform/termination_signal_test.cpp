#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <sys/types.h>
#include <unistd.h>

#include "platform/termination_signal.h"

using namespace mokulo::platform;

namespace {

// Set in the copy of this program that plays one stuck in answering.
const char kStuckChild[] = "MOKULO_TERMINATION_STUCK_CHILD";

// A program whose answer to the first request never ends, as one whose save
// hangs on a disk that does not answer: says "ready", then "asked" once the
// request reached it.
int RunStuckChild(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    OnTerminationRequest([] {
        std::puts("asked");
        std::fflush(stdout);
        for (;;) {
            ::pause();
        }
    });
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

}  // namespace

class TerminationSignalTest : public QObject {
    Q_OBJECT
  private slots:
    void requestReachesTheHandlerThroughTheEventLoop() {
        int calls = 0;
        OnTerminationRequest([&calls] { ++calls; });
        std::raise(SIGTERM);
        QCOMPARE(calls, 0);  // never inside the signal handler itself
        QTRY_COMPARE(calls, 1);
    }

    void secondRequestEndsAStuckProgramAtOnce_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("TERM then TERM") << SIGTERM << SIGTERM;
        QTest::newRow("TERM then HUP") << SIGTERM << SIGHUP;
        QTest::newRow("HUP then INT") << SIGHUP << SIGINT;
    }

    void secondRequestEndsAStuckProgramAtOnce() {
        QFETCH(int, first);
        QFETCH(int, second);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kStuckChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));

        ::kill(static_cast<pid_t>(child.processId()), first);
        QVERIFY(child.bytesAvailable() > 0 || child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("asked"));
        QVERIFY(!child.waitForFinished(200));  // stuck in its answer

        ::kill(static_cast<pid_t>(child.processId()), second);
        const bool ended = child.waitForFinished(5000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the second signal did not end the program");
        // Ended by the signal itself, as without a handler.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), second);
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet(kStuckChild)) {
        return RunStuckChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    TerminationSignalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "termination_signal_test.moc"
