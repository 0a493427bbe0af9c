#pragma once

#include <filesystem>
#include <optional>

#include "core/file_io.h"
#include "core/placement.h"

// The file that keeps the bar's place and size between runs: stamp.ini in the
// data folder, or a file of the same form that this machine keeps for itself.
namespace mokulo {

// stamp.ini in `dataFolder`.
std::filesystem::path PlacementFilePath(const std::filesystem::path& dataFolder);

// The saved placement; nothing when the file is missing, unreadable or damaged,
// or when it names a place or size beyond a window's reach.
std::optional<TwipsRect> ReadPlacementFrom(const std::filesystem::path& file);
// The same for stamp.ini in `dataFolder`.
std::optional<TwipsRect> ReadPlacementFile(const std::filesystem::path& dataFolder);

// Replaces the file atomically; on an error the old file stays whole.
std::optional<FileError> WritePlacementTo(const std::filesystem::path& file,
                                          const TwipsRect& placement);
// The same for stamp.ini in `dataFolder`.
std::optional<FileError> WritePlacementFile(const std::filesystem::path& dataFolder,
                                            const TwipsRect& placement);

}  // namespace mokulo
