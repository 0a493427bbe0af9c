#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace mokulo::platform {

QString AppFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

std::filesystem::path AppFolderPath() {
    return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
}

}  // namespace mokulo::platform
