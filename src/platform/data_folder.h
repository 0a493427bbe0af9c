#pragma once

#include <filesystem>
#include <string>

// The folder every file of the bar lives in: beside the program for a
// portable copy, the user's own data folder for an installed one. It is
// worked out first, without writing anything, since the single-instance lock
// is keyed on it and a refused copy must leave the disk as it found it; it is
// made only once the copy may run.
namespace mokulo::platform {

struct DataFolder {
    std::filesystem::path folder;     // may not exist yet
    std::filesystem::path usageText;  // what the first default stamp runs
    // The bar's place: stamp.ini in the program's own folder, else a file of
    // this machine's own, named after the data folder (it may be shared).
    std::filesystem::path placeFile;
};

// Looks at the program's folder and picks the data folder, unless the user
// named one (`chosen`, from --data-dir; a relative one counts from the
// current folder), and the file for the bar's place. Reads only.
DataFolder PlanDataFolder(const std::filesystem::path& programFolder,
                          const std::filesystem::path& chosen = {});

// Makes the data folder when it is missing. Empty when it exists now,
// otherwise a message for the user that says why not.
std::u16string MakeDataFolder(const std::filesystem::path& folder);

}  // namespace mokulo::platform
