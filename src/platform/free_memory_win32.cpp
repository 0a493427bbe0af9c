#include "platform/free_memory.h"

#include <windows.h>

namespace mokulo::platform {

int FreeResourcePercent() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) {
        return kFreeResourceUnknown;
    }
    // dwMemoryLoad is the share in use, 0 to 100.
    return 100 - static_cast<int>(status.dwMemoryLoad);
}

}  // namespace mokulo::platform
