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
    return ParsePlacementFile(*bytes);
}

std::optional<FileError> WritePlacementFile(const std::filesystem::path& appFolder,
                                            const Placement& placement) {
    return ReplaceFileAtomically(PlacementFilePath(appFolder), FormatPlacementFile(placement));
}

}  // namespace mokulo
