#include "platform/trash.h"

#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

#include "core/file_io.h"
#include "platform/fallback_log.h"

namespace mokulo::platform {

namespace {

#ifdef Q_OS_WIN

bool MoveToTrash(const QString& path) {
    return QFile::moveToTrash(path);
}

#else

// Makes `folder` and each missing folder above it, each new one the user's
// alone, as the freedesktop trash asks of the folders it lies in.
void MakePrivateFolders(const QString& folder) {
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path) {
            break;
        }
        path = parent;
    }
    for (const QString& path : missing) {
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
}

// Whether `pathInTrash` lies in the files folder of one of this user's
// trashes: the home trash, or the trash at the top of the file's disk.
bool InARealTrash(const QString& pathInTrash, const QString& homeTrash, const QString& topDir) {
    const QString folder = QFileInfo(QFileInfo(pathInTrash).path()).canonicalFilePath();
    const QString uid = QString::number(::getuid());
    const QString trashes[] = {homeTrash, topDir + QStringLiteral("/.Trash-") + uid,
                               topDir + QStringLiteral("/.Trash/") + uid};
    for (const QString& trash : trashes) {
        const QString files = QFileInfo(trash + QStringLiteral("/files")).canonicalFilePath();
        if (!folder.isEmpty() && files == folder) {
            return true;
        }
    }
    return false;
}

bool MoveToTrash(const QString& path) {
    // Qt makes the home trash only where the folder it lies in is there
    // already; on a new account without ~/.local/share, Qt 6.4 took the
    // current folder for the trash instead, filled its files/ and info/ and
    // reported success. So the folders are made here first.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!QDir::isAbsolutePath(dataHome)) {
        return false;
    }
    const QString homeTrash = dataHome + QStringLiteral("/Trash");
    MakePrivateFolders(homeTrash);
    if (!QFileInfo(homeTrash).isDir() &&
        QStorageInfo(QFileInfo(path).absolutePath()) == QStorageInfo(QDir::home())) {
        return false;  // Qt would take this file to no other trash
    }
    const QString topDir = QStorageInfo(QFileInfo(path).absolutePath()).rootPath();
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash)) {
        return false;
    }
    if (InARealTrash(pathInTrash, homeTrash, topDir)) {
        return true;
    }
    // Somewhere that is no trash, where no file manager would find it: back
    // where it was, to be deleted as where no trash takes it, and Qt's note of
    // it goes too.
    const QFileInfo moved(pathInTrash);
    if (std::rename(QFile::encodeName(pathInTrash).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        QFile::remove(pathInTrash);
    }
    QFile::remove(QFileInfo(moved.path()).path() + QStringLiteral("/info/") + moved.fileName() +
                  QStringLiteral(".trashinfo"));
    return false;
}

#endif

}  // namespace

std::error_code DiscardFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    if (MoveToTrash(QString::fromStdU16String(file.u16string()))) {
        return {};
    }
    LogFallbackOnce(QStringLiteral("no trash takes the stamp's file: it is deleted"));
    return RemoveFile(file);
}

}  // namespace mokulo::platform
