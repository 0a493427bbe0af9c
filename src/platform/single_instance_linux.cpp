#include <QByteArray>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
//
// Abstract names carry no permissions, so another user may bind the name
// first. The holder therefore listens on it, and a second start asks who
// holds it (SO_PEERCRED): only this user's own copy refuses the start. A name
// held by anyone else decides nothing; a lock file in a folder that only this
// user can write then does.

namespace {

QString Errno(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

AbstractAddress AddressOf(const QByteArray& name) {
    AbstractAddress result;
    result.address.sun_family = AF_UNIX;
    // A leading NUL puts the name in the abstract namespace.
    const std::size_t size = std::min<std::size_t>(name.size(), sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path + 1, name.constData(), size);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return result;
}

// The user whose process listens on the name; none when nobody answers.
std::optional<uid_t> HolderOf(const AbstractAddress& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<uid_t> holder;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) {
            holder = credentials.uid;
        }
    }
    ::close(fd);
    return holder;
}

// A folder for lock files that only this user can write, found from the
// user's account rather than the session's environment: /run/user/<uid>
// where the system keeps one, else ~/.cache.
std::optional<QByteArray> PrivateLockFolder() {
    const uid_t uid = ::getuid();
    QByteArray base = QByteArrayLiteral("/run/user/") + QByteArray::number(uid);
    struct stat info {};
    if (::lstat(base.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) {
        const passwd* account = ::getpwuid(uid);
        if (account == nullptr || account->pw_dir == nullptr) {
            return std::nullopt;
        }
        base = QByteArray(account->pw_dir) + QByteArrayLiteral("/.cache");
        ::mkdir(base.constData(), 0700);
    }
    const QByteArray folder = base + QByteArrayLiteral("/mokulo");
    ::mkdir(folder.constData(), 0700);
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace

bool SingleInstanceLock::TryAcquire(const QString& appFolder) {
    Release();
    const QString key = SingleInstanceKey(appFolder);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("no socket for the single-instance lock (%1): "
                                               "the program runs unguarded")
                                    .arg(Errno(errno)));
        return true;  // no way to tell: let the program run
    }
    const AbstractAddress address = AddressOf(
        QByteArrayLiteral("mokulo-") + QByteArray::number(::getuid()) + '-' + key.toLatin1());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 &&
        ::listen(fd, SOMAXCONN) == 0) {
        handle_ = fd;
        // A later start only asks who listens; its connection is let go at once.
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd] {
            while (true) {
                const int peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer < 0) {
                    break;
                }
                ::close(peer);
            }
        });
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error != EADDRINUSE) {
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("the single-instance lock could not be taken "
                                               "(%1): the program runs unguarded")
                                    .arg(Errno(error)));
        return true;
    }
    if (HolderOf(address) == ::getuid()) {
        return false;  // this user's own copy runs for the folder
    }

    static bool squatLogged = false;
    LogFallbackOnce(squatLogged, QStringLiteral("the single-instance name is held by another "
                                                "user: a lock file in a private folder decides"));
    const std::optional<QByteArray> folder = PrivateLockFolder();
    if (!folder) {
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("no private folder for the single-instance lock "
                                               "file: the program runs unguarded"));
        return true;
    }
    const QByteArray path = *folder + '/' + key.toLatin1() + QByteArrayLiteral(".lock");
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        static bool logged = false;
        LogFallbackOnce(logged, QStringLiteral("the single-instance lock file could not be "
                                               "opened (%1): the program runs unguarded")
                                    .arg(Errno(errno)));
        return true;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    handle_ = file;
    return true;
}

void SingleInstanceLock::Release() {
    notifier_.reset();
    if (handle_ != kNone) {
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

}  // namespace mokulo::platform
