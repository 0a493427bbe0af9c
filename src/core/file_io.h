#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/cp932.h"

// Whole-file reads and writes for the bar's small files. Every write replaces
// its file atomically, so a failure at any point leaves the old file whole.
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

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

using RenameFunction = std::function<std::error_code(const std::filesystem::path& from,
                                                     const std::filesystem::path& to)>;

std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the bytes to a temporary file beside the target, flushes and closes it,
// then renames it over the target. The rename is a parameter so that tests can
// make it fail.
std::optional<FileError> ReplaceFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const RenameFunction& rename = RenameFile);

}  // namespace mokulo
