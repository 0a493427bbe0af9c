#include "platform/trash.h"

#include <QFile>
#include <QString>

#include "core/file_io.h"
#include "platform/fallback_log.h"

namespace mokulo::platform {

std::error_code DiscardFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    if (QFile::moveToTrash(QString::fromStdU16String(file.u16string()))) {
        return {};
    }
    static bool logged = false;
    LogFallbackOnce(logged, QStringLiteral("no trash takes the stamp's file: it is deleted"));
    return RemoveFile(file);
}

}  // namespace mokulo::platform
