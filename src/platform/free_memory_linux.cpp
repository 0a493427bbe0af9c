/*
 * Reads /proc/meminfo whole and turns it into the free-memory percentage; an unreadable file gives
 * unknown.
 */
#include "core/file_io.h"
#include "platform/free_memory.h"

namespace mokulo::platform {

int FreeResourcePercent() {
    const std::optional<std::string> meminfo = ReadFileBytes("/proc/meminfo");
    return meminfo ? FreePercentFromMeminfo(*meminfo) : kFreeResourceUnknown;
}

}  // namespace mokulo::platform
