#pragma once

#include <filesystem>
#include <string>

// Settles the folder every file of the bar lives in: beside the program for a
// portable copy, the user's own data folder for an installed one.
namespace mokulo::platform {

struct DataFolder {
    std::filesystem::path folder;     // exists unless `error` says why not
    std::filesystem::path usageText;  // what the first default stamp runs
    std::u16string error;             // for the user; empty when all went well
};

// Looks at the program's folder, picks the data folder and makes it when it
// is missing.
DataFolder SettleDataFolder(const std::filesystem::path& programFolder);

}  // namespace mokulo::platform
