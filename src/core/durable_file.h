#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// The two steps of a save that must survive a crash of the whole system, not
// only of the program: a power cut right after a rename can otherwise leave
// the new name on an empty or half-written file (ext4 with delayed
// allocation, XFS, btrfs). Realised once for POSIX and once for Windows.
namespace mokulo {

// Writes `bytes` to a new file `temporary` (a stale one of that name goes
// first) and has them on the disk before it returns. When `like` is an
// existing file, the new one gets its permission bits, and its owner and group
// as far as the process may set them, before any byte is written: a file the
// user made private stays private.
std::error_code WriteFileDurably(const std::filesystem::path& temporary, std::string_view bytes,
                                 const std::filesystem::path& like);

// Puts `from` in the place of `to` in one step and has the folder's new entry
// on the disk. On Windows an existing `to` keeps its attributes and access
// rights; a read-only one is refused and stays as it was.
std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace mokulo
