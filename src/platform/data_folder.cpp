#include "platform/data_folder.h"

#include "core/data_folder.h"
#include "core/stamp_store.h"
#include "platform/folder_writable.h"
#include "platform/user_data_folder.h"

namespace mokulo::platform {

DataFolder SettleDataFolder(const std::filesystem::path& programFolder) {
    std::error_code ec;
    ProgramFolderFacts facts;
    facts.programFolder = programFolder;
    facts.installed = std::filesystem::exists(InstalledDesktopEntryPath(programFolder), ec);
    facts.holdsStampIndex = std::filesystem::exists(StampIndexPath(programFolder), ec);
    facts.writable = FolderWritable(programFolder);
    facts.perUserFolder = UserDataFolder();

    DataFolder result;
    result.folder = ChooseDataFolder(facts);
    if (!std::filesystem::is_directory(result.folder, ec)) {
        std::filesystem::create_directories(result.folder, ec);
        if (ec || !std::filesystem::is_directory(result.folder)) {
            result.error = DataFolderErrorMessage(result.folder, ec ? ec.message() : std::string());
        }
    }
    result.usageText = ChooseUsageText(programFolder, result.folder, [](const auto& file) {
        std::error_code missing;
        return std::filesystem::is_regular_file(file, missing);
    });
    return result;
}

}  // namespace mokulo::platform
