// Takes the single-instance lock of the folder given as its argument, says
// "locked" or "refused" on stdout and keeps it until stdin closes or it is
// killed.
//
// With --squat UID FOLDER (Linux) it instead binds the lock's name of user
// UID for that folder, as another user could, and says "squatting"; with
// --squat-listening it listens on it too.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace {

#ifndef _WIN32
bool Squat(const QString& uid, const QString& folder, bool listening) {
    const QByteArray name =
        "mokulo-" + uid.toLatin1() + '-' + mokulo::platform::SingleInstanceKey(folder).toLatin1();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
           (!listening || ::listen(fd, 1) == 0);
}
#endif

void WaitForStdinToClose() {
    while (std::getchar() != EOF) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The arguments as Qt reads them: wide on Windows, so any folder name fits.
    const QStringList arguments = QCoreApplication::arguments();
#ifndef _WIN32
    if (arguments.size() == 4 && arguments.at(1).startsWith(QStringLiteral("--squat"))) {
        const bool squatting = Squat(arguments.at(2), arguments.at(3),
                                     arguments.at(1) == QStringLiteral("--squat-listening"));
        std::puts(squatting ? "squatting" : "failed");
        std::fflush(stdout);
        WaitForStdinToClose();
        return 0;
    }
#endif
    if (arguments.size() != 2) {
        return 2;
    }
    mokulo::platform::SingleInstanceLock lock;
    const bool locked = lock.TryAcquire(arguments.at(1));
    std::puts(locked ? "locked" : "refused");
    std::fflush(stdout);
    WaitForStdinToClose();
    return 0;
}
