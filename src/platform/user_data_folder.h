#pragma once

#include <filesystem>

// The user's own folders for the bar. Its files, when the program's folder is
// not theirs to write: ~/.local/share/mokulo (or under $XDG_DATA_HOME) on
// Linux, %APPDATA%\Mokulo on Windows. The bar's place on this machine, for a
// data folder that is not the program's own: ~/.config/mokulo/places (or
// under $XDG_CONFIG_HOME) on Linux, %LOCALAPPDATA%\Mokulo\places on Windows,
// which stays on the machine where the roaming profile would carry it along.
namespace mokulo::platform {

// Empty when the system names no such place.
std::filesystem::path UserDataFolder();
std::filesystem::path UserPlacesFolder();

}  // namespace mokulo::platform
