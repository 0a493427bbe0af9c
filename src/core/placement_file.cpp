/*
 * Ties the placement rules to a file on disk. Reading takes the bytes through ReadFileBytes,
 * parses them and then rejects a rectangle beyond a window's reach. Writing formats the rectangle
 * and replaces the file only when its bytes differ.
 */
#include "core/placement_file.h"

namespace mokulo {

std::filesystem::path PlacementFilePath(const std::filesystem::path& dataFolder) {
    return dataFolder / "stamp.ini";
}

std::optional<TwipsRect> ReadPlacementFrom(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<TwipsRect> placement = ParsePlacementFile(*bytes);
    // A file that parses but names a place or size past the window limits counts as damaged, just
    // like one that does not parse.
    if (placement && !WithinWindowReach(*placement)) {
        return std::nullopt;
    }
    return placement;
}

std::optional<TwipsRect> ReadPlacementFile(const std::filesystem::path& dataFolder) {
    return ReadPlacementFrom(PlacementFilePath(dataFolder));
}

std::optional<FileError> WritePlacementTo(const std::filesystem::path& file,
                                          const TwipsRect& placement) {
    return ReplaceFileIfChanged(file, FormatPlacementFile(placement));
}

std::optional<FileError> WritePlacementFile(const std::filesystem::path& dataFolder,
                                            const TwipsRect& placement) {
    return WritePlacementTo(PlacementFilePath(dataFolder), placement);
}

}  // namespace mokulo
