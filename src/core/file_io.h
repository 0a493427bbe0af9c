#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "core/cp932.h"
#include "core/durable_file.h"

// Whole-file reads and writes for the bar's small files. Every write replaces
// its file atomically, so a failure at any point (or a crash of the program
// or the system) leaves the old file whole.
namespace mokulo {

// Why a file could not be written (or read); enough to tell the user.
struct FileError {
    enum class Operation { Write, Read, Delete };
    std::filesystem::path file;
    std::error_code code;                         // set for a failing OS operation
    std::optional<Cp932Unencodable> unencodable;  // set when the text could not be encoded
    std::u16string detail;                        // set for other problems with the data
    Operation operation = Operation::Write;
};

// A message for the user, naming the file and what went wrong.
std::u16string FileErrorMessage(const FileError& error);

// A path as the user reads it in messages and stamp texts, with the system's
// own separators throughout.
std::u16string PathText(const std::filesystem::path& file);

// The whole file, or why it cannot be read (a read error naming the file):
// missing, a dangling link or a loop of links, a folder, no permission, or a
// link that another user put there (see MayFollowLink). `sizeLimit` refuses a
// larger file before reading it.
using FileRead = std::variant<std::string, FileError>;
FileRead ReadWholeFile(const std::filesystem::path& file,
                       std::uintmax_t sizeLimit = static_cast<std::uintmax_t>(-1));

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// Refuses to follow another user's link on the way to `file`: the file itself
// and the folder it lies in (data/). A read or write error naming the file.
std::optional<FileError> CheckLinksTowards(const std::filesystem::path& file,
                                           FileError::Operation operation);

// Removes a file for good; one already gone is no error. Where a file goes
// when it is no longer wanted is a parameter of the callers (the window
// layer passes the desktop's trash).
using RemoveFunction = std::function<std::error_code(const std::filesystem::path& file)>;
std::error_code RemoveFile(const std::filesystem::path& file);

using RenameFunction = std::function<std::error_code(const std::filesystem::path& from,
                                                     const std::filesystem::path& to)>;

// Replaces the file durably: writes the bytes to a temporary file beside it,
// has them on the disk, then puts the temporary in its place (see
// durable_file.h). The temporary's name is new for every save
// (stamp.dat.<random>.tmp), so that two users' saves in one shared folder
// never meet; temporaries that a killed save left behind are swept up after
// the next one. The file keeps its permissions; when it is a symbolic link,
// the file the link leads to is replaced, in that file's own folder, and the
// link stays. The rename is a parameter so that tests can make it fail.
std::optional<FileError> ReplaceFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const RenameFunction& rename = ReplaceDurably);

// As ReplaceFileAtomically, but a file that holds these bytes already is left
// as it is: a save that changes nothing writes nothing. In a folder that a
// sync tool shares between machines, a rewrite with the same bytes would
// still look like the newest change, and win over a real one made elsewhere.
std::optional<FileError> ReplaceFileIfChanged(const std::filesystem::path& target,
                                              std::string_view bytes,
                                              const RenameFunction& rename = ReplaceDurably);

// Creates the file with the bytes durably, only when nothing has its name
// yet: an error with std::errc::file_exists when one has. A file that is there
// is never written over.
std::optional<FileError> CreateNewFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace mokulo
