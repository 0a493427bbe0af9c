/*
 * Gives the running executable's folder, made absolute, as a filesystem path.
 */
#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace mokulo::platform {

std::filesystem::path AppFolderPath() {
    return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
}

}  // namespace mokulo::platform
