#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/durable_file.h"

namespace mokulo {

namespace {

std::error_code Errno() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Errno();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

std::error_code WriteFileDurably(const std::filesystem::path& temporary, std::string_view bytes,
                                 const std::filesystem::path& like) {
    struct stat old {};
    const bool replacing = ::stat(like.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A replacement starts private and takes the old file's mode before it
    // holds anything; a new file gets the usual mode the umask leaves.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          replacing ? 0600 : 0666);
    if (fd < 0) {
        return Errno();
    }
    std::error_code error;
    if (replacing) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Only root may give a file away; a member of the file's group
            // may still keep the group. What cannot be kept stays ours.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            error = Errno();
        }
    }
    if (!error) {
        error = WriteAll(fd, bytes);
    }
    if (!error && ::fsync(fd) != 0) {
        error = Errno();
    }
    if (::close(fd) != 0 && !error) {
        error = Errno();
    }
    return error;
}

namespace {

void SyncFolderOf(const std::filesystem::path& file) {
    // Some network file systems refuse to sync a folder; the file itself is
    // on the disk by then, so that is no failure.
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::error_code CreateFileDurably(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Errno();
    }
    std::error_code error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) {
        error = Errno();
    }
    if (::close(fd) != 0 && !error) {
        error = Errno();
    }
    if (error) {
        ::unlink(file.c_str());
        return error;
    }
    SyncFolderOf(file);
    return {};
}

bool MayFollowLink(const std::filesystem::path& link) {
    struct stat info {};
    if (::lstat(link.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return true;
    }
    if (info.st_uid == ::geteuid()) {
        return true;
    }
    std::filesystem::path folder = link.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat folderInfo {};
    return ::stat(folder.c_str(), &folderInfo) == 0 && folderInfo.st_uid == info.st_uid;
}

std::optional<QuickRead> ReadFileNotFollowing(const std::filesystem::path& file,
                                              std::uintmax_t sizeLimit) {
    // What is no file is refused unopened: some devices (a serial line) act
    // on an open. The open follows no link, and the type and size are asked
    // of the open file, so one swapped in meanwhile is judged as what was
    // opened; without waiting, a pipe swapped in opens at once, and no
    // terminal becomes the program's own.
    struct stat before {};
    if (::lstat(file.c_str(), &before) == 0 && !S_ISREG(before.st_mode) &&
        !S_ISLNK(before.st_mode)) {
        return QuickRead{{},
                         S_ISDIR(before.st_mode)
                             ? std::make_error_code(std::errc::is_a_directory)
                             : std::make_error_code(std::errc::invalid_argument)};
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            return std::nullopt;  // a link, or a loop of them
        }
        return QuickRead{{}, Errno()};
    }
    QuickRead read;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.error = Errno();
    } else if (S_ISDIR(info.st_mode)) {
        read.error = std::make_error_code(std::errc::is_a_directory);
    } else if (!S_ISREG(info.st_mode)) {
        read.error = std::make_error_code(std::errc::invalid_argument);
    } else if (static_cast<std::uintmax_t>(info.st_size) > sizeLimit) {
        read.error = std::make_error_code(std::errc::file_too_large);
    } else {
        // The size said is only a hint: a file of /proc says 0, and one may
        // grow while it is read. The read's end is the file's end.
        read.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char block[8192];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                read.error = std::make_error_code(std::errc::io_error);
                break;
            }
            if (got == 0) {
                break;
            }
            read.bytes.append(block, static_cast<std::size_t>(got));
            if (read.bytes.size() > sizeLimit) {
                read.error = std::make_error_code(std::errc::file_too_large);
                break;
            }
        }
    }
    ::close(fd);
    if (read.error) {
        read.bytes.clear();
    }
    return read;
}

std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Errno();
    }
    // The new entry of the folder goes to the disk too.
    SyncFolderOf(to);
    return {};
}

}  // namespace mokulo
