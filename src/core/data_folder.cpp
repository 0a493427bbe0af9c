/*
 * Works out the bar's paths from facts and environment values handed in, never from the disk
 * itself. ChooseDataFolder picks the folder for the files, and the Xdg functions build the
 * per-user folders it and ChoosePlaceFile draw on. ChooseUsageText tries its candidates in a fixed
 * order through the caller's exists test. Paths here are only built: nothing is created, and
 * nothing is checked except through that callback.
 */
#include "core/data_folder.h"

#include "core/error_text.h"
#include "core/file_io.h"
#include "core/placement_file.h"

namespace mokulo {

std::filesystem::path ChooseDataFolder(const ProgramFolderFacts& facts) {
    if (facts.installed && !facts.perUserFolder.empty()) {
        return facts.perUserFolder;
    }
    // Order matters: a copy that is not installed, in a folder it cannot write, keeps that folder
    // when stamp.dat lies there, since holdsStampIndex is tested alongside writable.
    if (facts.holdsStampIndex || facts.writable || facts.perUserFolder.empty()) {
        return facts.programFolder;
    }
    return facts.perUserFolder;
}

std::filesystem::path XdgPerUserFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr) {
        const std::filesystem::path base(xdgDataHome);
        // An empty value makes a path that is not absolute too, so it falls back to the home
        // folder like a relative one.
        if (base.is_absolute()) {
            return base / "mokulo";
        }
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "mokulo";
    }
    return {};
}

std::filesystem::path XdgPlacesFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr) {
        const std::filesystem::path base(xdgConfigHome);
        if (base.is_absolute()) {
            return base / "mokulo" / "places";
        }
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config" / "mokulo" / "places";
    }
    return {};
}

std::filesystem::path ChoosePlaceFile(const std::filesystem::path& dataFolder,
                                      bool programsOwnFolder,
                                      const std::filesystem::path& placesFolder,
                                      std::string_view key) {
    // Any empty input falls back to the data folder's own placement file.
    if (programsOwnFolder || placesFolder.empty() || key.empty()) {
        return PlacementFilePath(dataFolder);
    }
    return placesFolder / (std::string(key) + ".ini");
}

std::filesystem::path InstalledDesktopEntryPath(const std::filesystem::path& programFolder) {
    // For a program in /usr/bin this gives /usr/share/applications/mokulo.desktop;
    // lexically_normal folds the "..", with no disk access.
    return (programFolder / ".." / "share" / "applications" / "mokulo.desktop").lexically_normal();
}

std::filesystem::path InstalledUsageTextPath(const std::filesystem::path& programFolder) {
    return (programFolder / ".." / "share" / "doc" / "mokulo" / "stamp.txt").lexically_normal();
}

std::filesystem::path ChooseUsageText(
    const std::filesystem::path& programFolder, const std::filesystem::path& dataFolder,
    const std::function<bool(const std::filesystem::path&)>& exists) {
    const std::filesystem::path beside = programFolder / "stamp.txt";
    if (exists(beside)) {
        return beside;
    }
    const std::filesystem::path installed = InstalledUsageTextPath(programFolder);
    if (exists(installed)) {
        return installed;
    }
    // The last choice is not checked with exists.
    return dataFolder / "stamp.txt";
}

std::u16string DataFolderErrorMessage(const std::filesystem::path& folder,
                                      const std::error_code& reason) {
    std::u16string message =
        u"データを置くフォルダ「" + PathText(folder) + u"」を作れませんでした。";
    if (reason) {
        message += u"\r" + ErrorText(reason);
    }
    return message;
}

}  // namespace mokulo
