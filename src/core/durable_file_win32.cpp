#include <windows.h>

#include "core/durable_file.h"

namespace mokulo {

namespace {

std::error_code LastError() {
    const DWORD error = ::GetLastError();
    // Callers tell a taken name from other failures by the portable condition.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    return {static_cast<int>(error), std::system_category()};
}

std::error_code WriteAndClose(HANDLE file, std::string_view bytes) {
    std::error_code error;
    while (!bytes.empty() && !error) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(bytes.size() > 1u << 20 ? 1u << 20 : bytes.size());
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            error = LastError();
        }
        bytes.remove_prefix(written);
    }
    if (!error && !::FlushFileBuffers(file)) {
        error = LastError();
    }
    if (!::CloseHandle(file) && !error) {
        error = LastError();
    }
    return error;
}

}  // namespace

std::error_code WriteFileDurably(const std::filesystem::path& temporary, std::string_view bytes,
                                 const std::filesystem::path& /*like*/) {
    // The old file's attributes and access rights are kept by ReplaceFileW.
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    return WriteAndClose(file, bytes);
}

std::error_code CreateFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    const std::error_code error = WriteAndClose(file, bytes);
    if (error) {
        ::DeleteFileW(path.c_str());
    }
    return error;
}

bool MayFollowLink(const std::filesystem::path& /*link*/) {
    // Only administrators (or developer mode) make links on Windows, and a
    // folder's access rights, not its owner, say who may change it.
    return true;
}

std::optional<QuickRead> ReadFileNotFollowing(const std::filesystem::path& /*file*/,
                                              std::uintmax_t /*sizeLimit*/) {
    // Reparse points take more than one open to tell apart; the careful way
    // serves.
    return std::nullopt;
}

std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A read-only file is one the user keeps from changes; renaming over
        // it would get round that.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            return {ERROR_ACCESS_DENIED, std::system_category()};
        }
        if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr)) {
            return {};
        }
        return LastError();
    }
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return LastError();
    }
    return {};
}

}  // namespace mokulo
