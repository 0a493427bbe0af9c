// Takes the single-instance lock of the folder given as its argument, says
// "locked" or "refused" on stdout and keeps it until stdin closes or it is
// killed.
//
// With --squat UID FOLDER (Linux) it instead binds the abstract socket name
// that an earlier program took as its lock for user UID and that folder, as
// another user could, and says "squatting"; with --squat-listening it listens
// on it too. With --flood NAME... it says "flooding" and then connects to the
// sockets of those names (an @ before an abstract one) over and over until it
// is killed, as another user could to stall whoever listens there.
#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace {

#ifndef _WIN32
struct UnixAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// "@name" is an abstract name, anything else a path.
UnixAddress AddressOf(const QByteArray& name) {
    UnixAddress result;
    result.address.sun_family = AF_UNIX;
    const std::size_t size = std::min<std::size_t>(name.size(), sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path, name.constData(), size);
    if (name.startsWith('@')) {
        result.address.sun_path[0] = '\0';
    }
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size);
    return result;
}

bool Squat(const QString& uid, const QString& folder, bool listening) {
    const UnixAddress address = AddressOf("@mokulo-" + uid.toLatin1() + '-' +
                                          mokulo::platform::SingleInstanceKey(folder).toLatin1());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 &&
           ::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 &&
           (!listening || ::listen(fd, 1) == 0);
}

[[noreturn]] void Flood(const QStringList& names) {
    std::vector<UnixAddress> addresses;
    for (const QString& name : names) {
        addresses.push_back(AddressOf(name.toLocal8Bit()));
    }
    std::puts("flooding");
    std::fflush(stdout);
    while (true) {
        for (const UnixAddress& address : addresses) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd >= 0) {
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
                ::close(fd);
            }
        }
    }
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
    if (arguments.size() >= 3 && arguments.at(1) == QStringLiteral("--flood")) {
        Flood(arguments.mid(2));
    }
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
