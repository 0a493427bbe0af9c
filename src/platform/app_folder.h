#pragma once

#include <QString>

#include <filesystem>

// The folder that holds the program's executable file; every file of the
// program lives there. Needs a QCoreApplication.
namespace mokulo::platform {

// With a trailing "/", so a file name can be appended as it is.
QString AppFolder();

std::filesystem::path AppFolderPath();

}  // namespace mokulo::platform
