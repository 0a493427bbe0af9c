#include "platform/free_memory.h"

#include <fstream>
#include <iterator>
#include <string>

namespace mokulo::platform {

int FreeResourcePercent() {
    std::ifstream file("/proc/meminfo");
    if (!file) {
        return kFreeResourceUnknown;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return FreePercentFromMeminfo(text);
}

}  // namespace mokulo::platform
