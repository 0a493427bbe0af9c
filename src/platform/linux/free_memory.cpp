/*
 * Reads the free-memory percentage from /proc/meminfo, logging once when the file is missing or
 * holds no usable figure; the figure is returned either way.
 */
#include "platform/free_memory.h"
#include "core/file_io.h"
#include "platform/fallback_log.h"

namespace mokulo::platform {

int FreeResourcePercent() {
    const std::optional<std::string> meminfo = ReadFileBytes("/proc/meminfo");
    const int percent = meminfo ? FreePercentFromMeminfo(*meminfo) : kFreeResourceUnknown;
    if (percent == kFreeResourceUnknown) {
        LogFallbackOnce(QStringLiteral("/proc/meminfo gives no free-memory figure"));
    }
    return percent;
}

}  // namespace mokulo::platform
