#pragma once

#include <filesystem>
#include <optional>

#include "core/file_io.h"
#include "core/placement.h"

// stamp.ini beside the program: the bar's place and size between runs.
namespace mokulo {

std::filesystem::path PlacementFilePath(const std::filesystem::path& appFolder);

// The saved placement; nothing when the file is missing, unreadable or damaged,
// or when it names a place or size beyond a window's reach.
std::optional<Placement> ReadPlacementFile(const std::filesystem::path& appFolder);

// Replaces stamp.ini atomically; on an error the old file stays whole.
std::optional<FileError> WritePlacementFile(const std::filesystem::path& appFolder,
                                            const Placement& placement);

}  // namespace mokulo
