#pragma once

#include <filesystem>

// The user's own folder for the bar's files when the program's folder is not
// theirs to write: ~/.local/share/mokulo (or under $XDG_DATA_HOME) on Linux,
// %APPDATA%\Mokulo on Windows.
namespace mokulo::platform {

// Empty when the system names no such place.
std::filesystem::path UserDataFolder();

}  // namespace mokulo::platform
