#include "core/file_io.h"

#include <fstream>
#include <iterator>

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

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return std::nullopt;
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            return std::nullopt;
        }
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;  // a read error half-way
    }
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

}  // namespace

std::optional<FileError> ReplaceFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const RenameFunction& rename) {
    const std::optional<std::filesystem::path> real = FileBehindLinks(target);
    if (!real) {
        return FileError{target,
                         std::make_error_code(std::errc::too_many_symbolic_link_levels),
                         std::nullopt,
                         {}};
    }
    std::filesystem::path temporary = *real;
    temporary += ".tmp";
    auto fail = [&](std::error_code code) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return FileError{target, code, std::nullopt, {}};
    };

    std::error_code ec;
    if (std::filesystem::is_directory(*real, ec)) {
        return FileError{target, std::make_error_code(std::errc::is_a_directory), std::nullopt, {}};
    }
    if (std::filesystem::is_directory(temporary, ec)) {
        // A directory of that name is not ours to remove.
        return FileError{target, std::make_error_code(std::errc::is_a_directory), std::nullopt, {}};
    }
    if (const std::error_code writeError = WriteFileDurably(temporary, bytes, *real)) {
        return fail(writeError);
    }
    if (const std::error_code renameError = rename(temporary, *real)) {
        return fail(renameError);
    }
    return std::nullopt;
}

}  // namespace mokulo
