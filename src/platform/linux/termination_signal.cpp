#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/fallback_log.h"
#include "platform/termination_signal.h"

namespace mokulo::platform {

namespace {

int wakeUp[2] = {-1, -1};
volatile std::sig_atomic_t requested = 0;

// Only what a signal handler may do: write one byte for the event loop, or,
// when a request is already being answered, end the program as the signal
// would have without a handler.
void Notify(int signal) {
    if (requested != 0) {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signal, &byDefault, nullptr);
        // The signal is held back while its own handler runs.
        sigset_t self;
        sigemptyset(&self);
        sigaddset(&self, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
        ::raise(signal);
        ::_exit(128 + signal);  // not reached
    }
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[0], &byte, 1);
}

}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    if (wakeUp[0] != -1) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0) {
        LogFallbackOnce(
            QStringLiteral("no socket pair for the termination signals: "
                           "SIGTERM ends the program without saving anything"));
        return;
    }
    // Owned by the application, so that it goes with it at the end.
    auto* notifier =
        new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, handler = std::move(handler)] {
                         char byte = 0;
                         [[maybe_unused]] const auto got = ::read(wakeUp[1], &byte, 1);
                         notifier->setEnabled(false);  // once is enough
                         handler();
                     });
    struct sigaction action {};
    action.sa_handler = Notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            LogFallbackOnce(QStringLiteral("signal %1 could not be caught").arg(signal));
        }
    }
}

}  // namespace mokulo::platform
