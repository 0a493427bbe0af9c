/*
 * Works out, without writing, where the bar's data lives, what usage text the first stamp runs and
 * which file keeps the bar's place. PlanDataFolder either takes the user's chosen folder or asks
 * ChooseDataFolder with facts about the program's folder. Both paths then pass the result to
 * ChooseUsageText and PlaceFileFor. MakeDataFolder creates the folder separately.
 */
#include "platform/data_folder.h"

#include "core/data_folder.h"
#include "core/file_io.h"
#include "core/stamp_store.h"
#include "platform/fallback_log.h"
#include "platform/folder_writable.h"
#include "platform/single_instance_key.h"
#include "platform/user_data_folder.h"

namespace mokulo::platform {

namespace {

std::filesystem::path PlaceFileFor(const std::filesystem::path& dataFolder,
                                   const std::filesystem::path& programFolder) {
    std::error_code ec;
    // Equal paths short-circuit; otherwise equivalent compares on disk, and an error such as a
    // folder not yet made reads as false through ec.
    const bool programsOwn =
        dataFolder == programFolder || std::filesystem::equivalent(dataFolder, programFolder, ec);
    if (programsOwn) {
        // The program's own folder keeps its place file beside the data, with no per-user folder
        // or key.
        return ChoosePlaceFile(dataFolder, true, {}, {});
    }
    const std::filesystem::path places = UserPlacesFolder();
    if (places.empty()) {
        LogFallbackOnce(
            QStringLiteral("the system names no per-user settings folder: "
                           "the bar's place is kept in the data folder"));
    }
    // One name for one folder however it is spelt, and the same before the
    // folder is made as after: the links above it are resolved now.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(dataFolder, ec);
    if (ec) {
        canonical = dataFolder;
    }
    // The key comes from the resolved path, so two spellings of one folder share one place file.
    const QString key = SingleInstanceKey(QString::fromStdU16String(PathText(canonical)));
    return ChoosePlaceFile(dataFolder, false, places, key.toStdString());
}

}  // namespace

DataFolder PlanDataFolder(const std::filesystem::path& programFolder,
                          const std::filesystem::path& chosen) {
    const auto exists = [](const std::filesystem::path& file) {
        std::error_code missing;
        return std::filesystem::is_regular_file(file, missing);
    };
    std::error_code ec;
    if (!chosen.empty()) {
        DataFolder result;
        // One spelling for one folder: the lock that keeps to one bar a
        // folder is keyed on it.
        result.folder = std::filesystem::weakly_canonical(std::filesystem::absolute(chosen), ec);
        // If resolving fails, a lexically normalised absolute path still gives one spelling for
        // the usual cases.
        if (ec) {
            result.folder = std::filesystem::absolute(chosen).lexically_normal();
        }
        // Drops a trailing separator: "/home/u/data/" has an empty filename and becomes
        // "/home/u/data", while a root "/" has no relative path and stays.
        if (!result.folder.has_filename() && result.folder.has_relative_path()) {
            result.folder = result.folder.parent_path();
        }
        result.usageText = ChooseUsageText(programFolder, result.folder, exists);
        result.placeFile = PlaceFileFor(result.folder, programFolder);
        return result;
    }
    ProgramFolderFacts facts;
    facts.programFolder = programFolder;
    // Errors from exists count as false through ec, so an unreadable folder reads as neither
    // installed nor holding an index.
    facts.installed = std::filesystem::exists(InstalledDesktopEntryPath(programFolder), ec);
    facts.holdsStampIndex = std::filesystem::exists(StampIndexPath(programFolder), ec);
    facts.writable = FolderWritable(programFolder);
    facts.perUserFolder = UserDataFolder();
    if (facts.perUserFolder.empty()) {
        LogFallbackOnce(
            QStringLiteral("the system names no per-user data folder: "
                           "the program's own folder is the only place left"));
    }

    DataFolder result;
    result.folder = ChooseDataFolder(facts);
    result.usageText = ChooseUsageText(programFolder, result.folder, exists);
    result.placeFile = PlaceFileFor(result.folder, programFolder);
    return result;
}

std::u16string MakeDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // An existing directory succeeds at once, with nothing written.
    if (std::filesystem::is_directory(folder, ec)) {
        return {};
    }
    std::filesystem::create_directories(folder, ec);
    // The second check catches a path that is still no directory even when create_directories
    // reported no error.
    if (ec || !std::filesystem::is_directory(folder)) {
        return DataFolderErrorMessage(folder, ec);
    }
    return {};
}

}  // namespace mokulo::platform
