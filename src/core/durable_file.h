#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The two steps of a save that must survive a crash of the whole system, not
// only of the program: a power cut right after a rename can otherwise leave
// the new name on an empty or half-written file (ext4 with delayed
// allocation, XFS, btrfs). Realised once for POSIX and once for Windows.
namespace mokulo {

// Writes `bytes` to a new file `temporary`, which must not exist yet
// (std::errc::file_exists otherwise: the caller picks another name, as it may
// be another user's save in a shared folder), and has them on the disk before
// it returns. When `like` is an
// existing file, the new one gets its permission bits, and its owner and group
// as far as the process may set them, before any byte is written: a file the
// user made private stays private.
std::error_code WriteFileDurably(const std::filesystem::path& temporary, std::string_view bytes,
                                 const std::filesystem::path& like);

// Puts `from` in the place of `to` in one step and has the folder's new entry
// on the disk. On Windows an existing `to` keeps its attributes and access
// rights; a read-only one is refused and stays as it was.
std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates `file` with the bytes, only when nothing has that name yet (a
// dangling link counts as something), and has them and the folder's new
// entry on the disk. std::errc::file_exists when the name is taken: a file
// that is there is never written over. A write that fails half-way removes
// the new file again.
std::error_code CreateFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Whether the program may follow a symbolic link: one made by the user
// running the program, or by the owner of the folder it lies in, as the
// Linux kernel's protected_symlinks rule has it. Another user's link in a
// shared folder could otherwise lead a read or a save to a file of that
// user's choosing. What is no link (or not there) may be followed.
bool MayFollowLink(const std::filesystem::path& link);

// The whole of `file` in few system calls, when it is no link itself: what
// is there is opened without following a link and without waiting, and only
// then asked what it is. An error says why not: the system's reason,
// std::errc::is_a_directory, std::errc::invalid_argument for a pipe or a
// device, std::errc::file_too_large past `sizeLimit` bytes, std::errc::io_error
// for a read that failed. Nothing when `file` is a link (the caller follows
// it its own careful way) or the system has no such quick way.
struct QuickRead {
    std::string bytes;
    std::error_code error;
};
std::optional<QuickRead> ReadFileNotFollowing(const std::filesystem::path& file,
                                              std::uintmax_t sizeLimit);

}  // namespace mokulo
