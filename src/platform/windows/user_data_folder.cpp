/*
 * Finds the per-user folders for the program's data and its saved places, under roaming and local
 * application data. Each asks the shell for the known folder, falls back to an environment
 * variable, and stays empty when both fail; no subfolder is then appended, so an empty path means
 * no folder was found.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/user_data_folder.h"

namespace mokulo::platform {

namespace {

// The known folder `id`, else the one the environment variable `variable`
// names; empty when neither is there.
std::filesystem::path KnownFolder(const KNOWNFOLDERID& id, const wchar_t* variable) {
    // CoTaskMemFree below runs even when the call fails, and it accepts null.
    PWSTR known = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &known))) {
        folder = std::filesystem::path(known);
    }
    ::CoTaskMemFree(known);
    if (folder.empty()) {
        if (const wchar_t* named = ::_wgetenv(variable); named != nullptr && *named != 0) {
            folder = std::filesystem::path(named);
        }
    }
    return folder;
}

}  // namespace

std::filesystem::path UserDataFolder() {
    const std::filesystem::path roaming = KnownFolder(FOLDERID_RoamingAppData, L"APPDATA");
    return roaming.empty() ? roaming : roaming / L"Mokulo";
}

std::filesystem::path UserPlacesFolder() {
    const std::filesystem::path local = KnownFolder(FOLDERID_LocalAppData, L"LOCALAPPDATA");
    return local.empty() ? local : local / L"Mokulo" / L"places";
}

}  // namespace mokulo::platform
