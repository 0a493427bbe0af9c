#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fallback_log.h"
#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace mokulo::platform {

// The lock is a file, <key>.lock, in a folder that only this user can write,
// held with flock: the kernel drops it the moment its holder ends, however it
// ends, and no other user can make, open or hold it. The folder is found from
// the user's account, not the session's environment, so a copy started with
// another XDG_RUNTIME_DIR or TMPDIR still finds the same file. Nothing is
// listened on: what other users do cannot reach the bar, let alone stall its
// window.

namespace {

QString Errno(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool OwnedByMe(const struct stat& info) {
    return info.st_uid == ::getuid();
}

// /run/user/<uid>/mokulo where the system keeps a runtime folder for the
// user, else ~/.cache/mokulo; none when neither can be made private.
std::optional<QByteArray> PrivateLockFolder() {
    const uid_t uid = ::getuid();
    QByteArray base = QByteArrayLiteral("/run/user/") + QByteArray::number(uid);
    struct stat info {};
    if (::lstat(base.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || !OwnedByMe(info)) {
        const passwd* account = ::getpwuid(uid);
        if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] != '/') {
            return std::nullopt;
        }
        base = QByteArray(account->pw_dir) + QByteArrayLiteral("/.cache");
        ::mkdir(base.constData(), 0700);
    }
    const QByteArray folder = base + QByteArrayLiteral("/mokulo");
    ::mkdir(folder.constData(), 0700);
    // Another user who could write here could take the lock file away.
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || !OwnedByMe(info) ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace

bool SingleInstanceLock::TryAcquire(const QString& dataFolder) {
    Release();
    const std::optional<QByteArray> folder = PrivateLockFolder();
    if (!folder) {
        LogFallbackOnce(
            QStringLiteral("no private folder for the single-instance lock file: "
                           "the program runs unguarded"));
        return true;  // no way to tell: let the program run
    }
    const QByteArray path =
        *folder + '/' + SingleInstanceKey(dataFolder).toLatin1() + QByteArrayLiteral(".lock");
    // Without O_NOFOLLOW a link put here would have us create or lock a file
    // elsewhere; O_NONBLOCK keeps a FIFO from holding up the start.
    const int file =
        ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file < 0) {
        LogFallbackOnce(QStringLiteral("the single-instance lock file could not be "
                                       "opened (%1): the program runs unguarded")
                            .arg(Errno(errno)));
        return true;
    }
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || !OwnedByMe(info)) {
        ::close(file);
        LogFallbackOnce(
            QStringLiteral("the single-instance lock file is no file of this user's: "
                           "the program runs unguarded"));
        return true;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(file);
        if (error == EWOULDBLOCK) {
            return false;  // this user's own copy runs for the folder
        }
        LogFallbackOnce(QStringLiteral("the single-instance lock file could not be "
                                       "locked (%1): the program runs unguarded")
                            .arg(Errno(error)));
        return true;
    }
    handle_ = file;
    return true;
}

void SingleInstanceLock::Release() {
    if (handle_ != kNone) {
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

}  // namespace mokulo::platform
