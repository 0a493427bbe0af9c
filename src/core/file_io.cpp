#include "core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/utf.h"

namespace mokulo {

namespace {

// The reason the last failing stream operation left in errno, when it left one.
std::error_code LastError(std::errc fallback) {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(fallback);
}

}  // namespace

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
        message += u"\r" + FromUtf8(error.code.message());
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

std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
}

std::optional<FileError> ReplaceFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes,
                                               const RenameFunction& rename) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    auto fail = [&](std::error_code code) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return FileError{target, code, std::nullopt, {}};
    };

    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        return FileError{target, std::make_error_code(std::errc::is_a_directory), std::nullopt, {}};
    }
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            // A directory of that name is not ours to remove.
            return FileError{target, LastError(std::errc::permission_denied), std::nullopt, {}};
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            return fail(LastError(std::errc::io_error));
        }
        out.close();
        if (!out) {
            return fail(LastError(std::errc::io_error));
        }
    }
    if (const std::error_code renameError = rename(temporary, target)) {
        return fail(renameError);
    }
    return std::nullopt;
}

}  // namespace mokulo
