#pragma once

#include <filesystem>
#include <system_error>

namespace mokulo::platform {

// Puts a file into the desktop's trash (the freedesktop trash on Linux, the
// Recycle Bin on Windows), where the file manager can restore it. Where no
// trash takes it (some removable or network folders), the file is deleted
// for good. A file already gone is no error.
std::error_code DiscardFile(const std::filesystem::path& file);

}  // namespace mokulo::platform
