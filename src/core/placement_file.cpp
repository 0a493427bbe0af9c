#include "core/placement_file.h"

namespace mokulo {

std::filesystem::path PlacementFilePath(const std::filesystem::path& appFolder) {
    return appFolder / "stamp.ini";
}

std::optional<Placement> ReadPlacementFile(const std::filesystem::path& appFolder) {
    const std::optional<std::string> bytes = ReadFileBytes(PlacementFilePath(appFolder));
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<Placement> placement = ParsePlacementFile(*bytes);
    if (placement && !WithinWindowReach(*placement)) {
        return std::nullopt;
    }
    return placement;
}

std::optional<FileError> WritePlacementFile(const std::filesystem::path& appFolder,
                                            const Placement& placement) {
    return ReplaceFileIfChanged(PlacementFilePath(appFolder), FormatPlacementFile(placement));
}

}  // namespace mokulo
