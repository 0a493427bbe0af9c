#include <QByteArray>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/fallback_log.h"
#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace mokulo::platform {

// The lock is a name in Linux's abstract socket namespace: no file is made
// anywhere, the name does not depend on the session's environment (a copy
// started with another XDG_RUNTIME_DIR or TMPDIR still sees it), and the
// kernel frees it the moment its holder ends, however it ends.
bool SingleInstanceLock::TryAcquire(const QString& appFolder) {
    Release();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("no socket for the single-instance lock (%1): "
                                               "the program runs unguarded")
                                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return true;  // no way to tell: let the program run
    }
    const QByteArray name = QByteArrayLiteral("mokulo-") + QByteArray::number(getuid()) + '-' +
                            SingleInstanceKey(appFolder).toLatin1();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading NUL puts the name in the abstract namespace.
    std::memcpy(address.sun_path + 1, name.constData(),
                std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                               std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EADDRINUSE) {
            return false;
        }
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("the single-instance lock could not be taken "
                                               "(%1): the program runs unguarded")
                                    .arg(QString::fromLocal8Bit(std::strerror(error))));
        return true;
    }
    handle_ = fd;
    return true;
}

void SingleInstanceLock::Release() {
    if (handle_ != kNone) {
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

}  // namespace mokulo::platform
