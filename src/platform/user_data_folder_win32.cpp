/*
 * Finds the roaming application data folder from the shell's known folders and names the bar's
 * Mokulo folder under it; the APPDATA variable serves when the shell gives none.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/user_data_folder.h"

namespace mokulo::platform {

std::filesystem::path UserDataFolder() {
    PWSTR roaming = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming))) {
        folder = std::filesystem::path(roaming) / L"Mokulo";
    }
    ::CoTaskMemFree(roaming);
    if (folder.empty()) {
        // An empty variable counts as none.
        if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData != nullptr && *appData != 0) {
            folder = std::filesystem::path(appData) / L"Mokulo";
        }
    }
    return folder;
}

}  // namespace mokulo::platform
