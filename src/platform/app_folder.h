#pragma once

#include <filesystem>

// The folder that holds the program's executable file: a portable copy keeps
// its stamps there (see data_folder.h). Needs a QCoreApplication.
namespace mokulo::platform {

std::filesystem::path AppFolderPath();

}  // namespace mokulo::platform
