#pragma once

#include <filesystem>

namespace mokulo::platform {

// Whether this user may create files in the folder, answered from its
// permissions without writing anything. False for a folder that does not
// exist.
bool FolderWritable(const std::filesystem::path& folder);

}  // namespace mokulo::platform
