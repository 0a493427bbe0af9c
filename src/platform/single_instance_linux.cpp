#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace mokulo::platform {
namespace {

// The per-user runtime folder where the session has one, else the temporary
// folder, which all users share: the user id in the name keeps them apart.
QString LockFilePath(const QString& appFolder) {
    QString folder;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder + QStringLiteral("/mokulo-%1-%2.lock")
                        .arg(QString::number(getuid()), SingleInstanceKey(appFolder));
}

}  // namespace

bool SingleInstanceLock::TryAcquire(const QString& appFolder) {
    Release();
    const QByteArray path = QFile::encodeName(LockFilePath(appFolder));
    // Close-on-exec: a program started from here must not inherit the lock
    // and keep the next start of this one refused after we have ended.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return true;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != getuid()) {
        // Another user's file in the shared folder cannot speak for us.
        ::close(fd);
        return true;
    }
    // flock belongs to the open file description, so even a second open in
    // this same process is refused, and the kernel lets go when we die.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    handle_ = fd;
    return true;
}

void SingleInstanceLock::Release() {
    if (handle_ != kNone) {
        // The file stays: removing it would let a starting copy lock a file
        // that no longer has a name while a third one creates a new one.
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

}  // namespace mokulo::platform
