#include <windows.h>

#include "core/durable_file.h"

namespace mokulo {

namespace {

std::error_code LastError() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

}  // namespace

std::error_code WriteFileDurably(const std::filesystem::path& temporary, std::string_view bytes,
                                 const std::filesystem::path& /*like*/) {
    // The old file's attributes and access rights are kept by ReplaceFileW.
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);  // a stale read-only one
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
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
