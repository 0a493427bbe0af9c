/*
 * Hashes the folder's canonical path with SHA-256 and keeps the first 32 hex digits as the key.
 */
#include "platform/single_instance_key.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace mokulo::platform {

QString SingleInstanceKey(const QString& dataFolder) {
    const QFileInfo folder(dataFolder);
    QString path = folder.canonicalFilePath();
    // A folder that does not exist has no canonical path; its cleaned absolute path is used, so
    // "a/../b" and "b" still give one key.
    if (path.isEmpty()) {
        path = QDir::cleanPath(folder.absoluteFilePath());
    }
#ifdef Q_OS_WIN
    path = path.toLower();  // the file system ignores case
#endif
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(32));
}

}  // namespace mokulo::platform
