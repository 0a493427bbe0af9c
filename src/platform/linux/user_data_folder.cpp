#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "core/data_folder.h"
#include "platform/user_data_folder.h"

namespace mokulo::platform {

namespace {

const char* Home() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        // Started without a login environment (a service, a bare env -i).
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return home;
}

}  // namespace

std::filesystem::path UserDataFolder() {
    return XdgPerUserFolder(std::getenv("XDG_DATA_HOME"), Home());
}

std::filesystem::path UserPlacesFolder() {
    return XdgPlacesFolder(std::getenv("XDG_CONFIG_HOME"), Home());
}

}  // namespace mokulo::platform
