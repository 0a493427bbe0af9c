#include "platform/free_memory.h"
#include "platform/fallback_log.h"

#include <windows.h>

namespace mokulo::platform {

int FreeResourcePercent() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) {
        LogFallbackOnce(QStringLiteral("GlobalMemoryStatusEx gives no free-memory figure"));
        return kFreeResourceUnknown;
    }
    // Available of total physical memory, rounded down as on Linux; the
    // rounded load figure (dwMemoryLoad) can be one point off that.
    if (status.ullAvailPhys >= status.ullTotalPhys) {
        return 100;
    }
    return static_cast<int>(status.ullAvailPhys * 100 / status.ullTotalPhys);
}

}  // namespace mokulo::platform
