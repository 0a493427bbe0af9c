#include <unistd.h>

#include "platform/folder_writable.h"

namespace mokulo::platform {

bool FolderWritable(const std::filesystem::path& folder) {
    // Creating a file takes write and search permission on the folder; a
    // read-only mount answers EROFS.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace mokulo::platform
