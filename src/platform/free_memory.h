#pragma once

#include <string_view>

// The free-resources figure of the clock caption: the share of memory the
// system can still hand out, as a whole percentage.
namespace mokulo::platform {

// What FreeResourcePercent gives when the system tells nothing usable.
inline constexpr int kFreeResourceUnknown = -1;

// 0 to 100, rounded down; kFreeResourceUnknown when it cannot be read.
int FreeResourcePercent();

// The figure from the text of /proc/meminfo: MemAvailable of MemTotal, or
// MemFree where the kernel is too old to report MemAvailable.
int FreePercentFromMeminfo(std::string_view meminfo);

}  // namespace mokulo::platform
