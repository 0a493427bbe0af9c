#include "core/file_io.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "core/error_text.h"
#include "core/utf.h"

namespace mokulo {

std::u16string PathText(const std::filesystem::path& file) {
    // A folder handed over with "/" (as Qt gives it on Windows too) and a
    // name appended with "\" would show mixed; the user sees one kind.
    std::filesystem::path shown = file;
    shown.make_preferred();
    return FromUtf8(reinterpret_cast<const char*>(shown.u8string().c_str()));
}

std::u16string FileErrorMessage(const FileError& error) {
    const char16_t* what = u"」を保存できませんでした。";
    if (error.operation == FileError::Operation::Read) {
        what = u"」を読み込めませんでした。";
    } else if (error.operation == FileError::Operation::Delete) {
        what = u"」を削除できませんでした。";
    }
    std::u16string message = u"ファイル「" + PathText(error.file) + what;
    if (error.unencodable) {
        message += u"\r" + UnencodableMessage(*error.unencodable);
    } else if (!error.detail.empty()) {
        message += u"\r" + error.detail;
    } else if (error.code) {
        message += u"\r" + ErrorText(error.code);
    }
    return message;
}

namespace {

constexpr char16_t kForeignLinkDetail[] =
    u"別のユーザーが置いたシンボリックリンクなので、たどりませんでした。";

FileError ReadError(const std::filesystem::path& file, std::error_code code) {
    return FileError{file, code, std::nullopt, {}, FileError::Operation::Read};
}

}  // namespace

namespace {

// Where a walk along the links towards a file ended: a refusal, or the
// file's own status, not following it (with the reason when it could not be
// looked at), and whether a link was followed on the way.
struct LinkWalk {
    std::optional<FileError> refused;
    std::filesystem::file_status own;
    std::error_code ownError;
    bool followedLink = false;
};

FileError ForeignLinkRefusal(const std::filesystem::path& file, FileError::Operation operation) {
    return FileError{file, std::make_error_code(std::errc::permission_denied), std::nullopt,
                     kForeignLinkDetail, operation};
}

// Whether the folder of `file` is another user's link (see MayFollowLink).
bool InForeignLinkedFolder(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    return std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec)) &&
           !MayFollowLink(folder);
}

// `folderLookedAt`: the caller has made sure of the file's own folder.
LinkWalk WalkLinksTowards(const std::filesystem::path& file, FileError::Operation operation,
                          bool folderLookedAt = false) {
    const auto refuse = [&] {
        return LinkWalk{ForeignLinkRefusal(file, operation), {}, {}, false};
    };
    std::filesystem::path current = file;
    for (int hops = 0; hops < 40; ++hops) {
        // One look at each of the folder and the file says whether it is a
        // link; only a link needs MayFollowLink's look at its owner, and
        // every look is a walk of the path.
        if (!(hops == 0 && folderLookedAt) && InForeignLinkedFolder(current)) {
            return refuse();
        }
        std::error_code ec;
        const std::filesystem::file_status own = std::filesystem::symlink_status(current, ec);
        if (!std::filesystem::is_symlink(own)) {
            return LinkWalk{std::nullopt, own, ec, hops > 0};
        }
        if (!MayFollowLink(current)) {
            return refuse();
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) {
            return LinkWalk{std::nullopt, own, {}, true};  // the open that follows says why
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return LinkWalk{FileError{file,
                              std::make_error_code(std::errc::too_many_symbolic_link_levels),
                              std::nullopt,
                              {},
                              operation},
                    {},
                    {},
                    false};
}

// The bytes up to the end of the open file, or more than `sizeLimit` of them.
FileRead ReadToEnd(std::filebuf& in, const std::filesystem::path& file, std::uintmax_t sizeLimit) {
    // Most files here are a few bytes: one block on the stack holds them, and
    // a short block is the end of the file, with no need to ask for its size.
    char block[8192];
    const std::streamsize first =
        sizeLimit < sizeof block ? static_cast<std::streamsize>(sizeLimit) + 1 : sizeof block;
    std::streamsize got = in.sgetn(block, first);
    if (static_cast<std::uintmax_t>(got) > sizeLimit) {
        return ReadError(file, std::make_error_code(std::errc::file_too_large));
    }
    std::string bytes(block, static_cast<std::size_t>(got));
    if (got < first) {
        return bytes;
    }
    // A larger one: its size, asked once, refuses one past the limit unread
    // and lets the string grow once. Files of /proc say 0 and are read to
    // their end all the same; one grown since counts by what the read gets.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > sizeLimit) {
        return ReadError(file, std::make_error_code(std::errc::file_too_large));
    }
    if (!ec && size > bytes.size()) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    while ((got = in.sgetn(block, sizeof block)) > 0) {
        bytes.append(block, static_cast<std::size_t>(got));
        if (bytes.size() > sizeLimit) {
            return ReadError(file, std::make_error_code(std::errc::file_too_large));
        }
        if (got < static_cast<std::streamsize>(sizeof block)) {
            break;
        }
    }
    return bytes;
}

}  // namespace

std::optional<FileError> CheckLinksTowards(const std::filesystem::path& file,
                                           FileError::Operation operation) {
    return WalkLinksTowards(file, operation).refused;
}

FileRead ReadWholeFile(const std::filesystem::path& file, std::uintmax_t sizeLimit) {
    if (InForeignLinkedFolder(file)) {
        return ForeignLinkRefusal(file, FileError::Operation::Read);
    }
    try {
        // A file that is no link, as nearly every one is, is read the
        // system's quickest way; a link is followed the careful way below.
        if (auto quick = ReadFileNotFollowing(file, sizeLimit)) {
            if (quick->error) {
                return ReadError(file, quick->error);
            }
            return std::move(quick->bytes);
        }
    } catch (const std::exception&) {
        return ReadError(file, std::make_error_code(std::errc::io_error));
    }
    LinkWalk walk = WalkLinksTowards(file, FileError::Operation::Read, true);
    if (walk.refused) {
        return *walk.refused;
    }
    // A file that is no link has told its type already. Past a link the
    // status follows links, so a dangling link says "no such file" and a
    // loop of links says so too, rather than passing for a missing file.
    std::error_code ec = walk.ownError;
    std::filesystem::file_status status = walk.own;
    if (walk.followedLink) {
        status = std::filesystem::status(file, ec);
    }
    if (status.type() == std::filesystem::file_type::not_found) {
        return ReadError(file, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (ec) {
        return ReadError(file, ec);
    }
    if (std::filesystem::is_directory(status)) {
        return ReadError(file, std::make_error_code(std::errc::is_a_directory));
    }
    if (!std::filesystem::is_regular_file(status)) {
        // A pipe or a device put in a file's place would block the window's
        // thread on the open, or feed it without end.
        return ReadError(file, std::make_error_code(std::errc::invalid_argument));
    }
    try {
        // A bare file buffer: an input stream around it costs more to build
        // and tear down than a short body costs to read. Unbuffered, the
        // reads go straight into the caller's block.
        std::filebuf in;
        in.pubsetbuf(nullptr, 0);
        errno = 0;
        if (!in.open(file, std::ios::in | std::ios::binary)) {
            // The file is there, so what keeps it shut is nearly always its
            // permissions; the system's own reason where it gave one.
            return ReadError(file, errno != 0 ? std::error_code(errno, std::generic_category())
                                              : std::make_error_code(std::errc::permission_denied));
        }
        return ReadToEnd(in, file, sizeLimit);
    } catch (const std::exception&) {
        return ReadError(file, std::make_error_code(std::errc::io_error));  // a read error half-way
    }
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    FileRead read = ReadWholeFile(file);
    if (auto* bytes = std::get_if<std::string>(&read)) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

std::error_code RemoveFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ec;
}

namespace {

// The file a save must replace: where a chain of symbolic links leads (each
// relative to its own folder), so that the links stay links. A file that is
// no link is itself.
std::optional<std::filesystem::path> FileBehindLinks(const std::filesystem::path& file) {
    std::filesystem::path current = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
            return current;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) {
            return std::nullopt;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::nullopt;  // a loop of links
}

// Eight hex digits that another process, or this one a moment later, will
// hardly take too. MinGW's random_device gives every process the same
// numbers, so the clock, an address (laid out anew each start) and a count go
// in as well.
std::string RandomPart() {
    static std::atomic<std::uint64_t> count{0};
    std::random_device device;
    std::uint64_t x = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    x ^= static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x ^= reinterpret_cast<std::uintptr_t>(&count) * 0x9E3779B97F4A7C15ull;
    x += ++count * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(x & 0xFFFFFFFFu));
    return text;
}

bool IsTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& file) {
    const std::string name = candidate.filename().string();
    const std::string stem = file.filename().string() + ".";
    return name.size() == stem.size() + 8 + 4 && name.compare(0, stem.size(), stem) == 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0 &&
           name.find_first_not_of("0123456789abcdef", stem.size()) == name.size() - 4;
}

// Temporaries of the file that a killed save left: a save takes
// milliseconds, so one older than a minute is nobody's any more. Another
// user's cannot be removed from a shared folder, which is as it should be.
void SweepOldTemporaries(const std::filesystem::path& file) {
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!IsTemporaryOf(it->path(), file)) {
            continue;
        }
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(it->path(), ignored);
        if (!ignored && now - written > std::chrono::minutes(1)) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

std::optional<FileError> ReplaceFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const RenameFunction& rename) {
    if (auto refused = CheckLinksTowards(target, FileError::Operation::Write)) {
        return refused;
    }
    const std::optional<std::filesystem::path> real = FileBehindLinks(target);
    if (!real) {
        return FileError{target,
                         std::make_error_code(std::errc::too_many_symbolic_link_levels),
                         std::nullopt,
                         {}};
    }
    std::error_code ec;
    if (std::filesystem::is_directory(*real, ec)) {
        return FileError{target, std::make_error_code(std::errc::is_a_directory), std::nullopt, {}};
    }
    std::filesystem::path temporary;
    std::error_code writeError;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = *real;
        temporary += "." + RandomPart() + ".tmp";
        writeError = WriteFileDurably(temporary, bytes, *real);
        if (writeError != std::errc::file_exists) {
            break;
        }
    }
    auto fail = [&](std::error_code code) {
        std::error_code ignored;
        if (code != std::errc::file_exists) {
            std::filesystem::remove(temporary, ignored);
        }
        return FileError{target, code, std::nullopt, {}};
    };
    if (writeError) {
        return fail(writeError);
    }
    if (const std::error_code renameError = rename(temporary, *real)) {
        return fail(renameError);
    }
    SweepOldTemporaries(*real);
    return std::nullopt;
}

std::optional<FileError> ReplaceFileIfChanged(const std::filesystem::path& target,
                                              std::string_view bytes,
                                              const RenameFunction& rename) {
    const FileRead now = ReadWholeFile(target, bytes.size());
    if (const auto* held = std::get_if<std::string>(&now); held && *held == bytes) {
        return std::nullopt;
    }
    return ReplaceFileAtomically(target, bytes, rename);
}

std::optional<FileError> CreateNewFile(const std::filesystem::path& file, std::string_view bytes) {
    if (auto refused = CheckLinksTowards(file, FileError::Operation::Write)) {
        return refused;
    }
    if (const std::error_code error = CreateFileDurably(file, bytes)) {
        return FileError{file, error, std::nullopt, {}};
    }
    return std::nullopt;
}

}  // namespace mokulo
