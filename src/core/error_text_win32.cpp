#include <windows.h>

#include <cerrno>
#include <cwchar>

#include "core/error_text.h"
#include "core/utf.h"

namespace mokulo {

namespace {

// The Windows error of the same meaning as a C library one, or 0 where there
// is none. The C library's own texts are English whatever the user's language.
DWORD WindowsErrorFor(int errnoValue) {
    switch (errnoValue) {
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_DIRECTORY;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ELOOP:
            return ERROR_CANT_RESOLVE_FILENAME;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EBUSY:
            return ERROR_BUSY;
        case EMFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EIO:
            return ERROR_IO_DEVICE;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        default:
            return 0;
    }
}

// The system's text for a Windows error, without the line end it comes with;
// empty when the system has none.
std::u16string SystemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length != 0 && buffer != nullptr) {
        text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    }
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::u16string ErrorText(const std::error_code& code) {
    DWORD windowsError = 0;
    if (code.category() == std::system_category()) {
        windowsError = static_cast<DWORD>(code.value());
    } else if (code.category() == std::generic_category()) {
        windowsError = WindowsErrorFor(code.value());
        if (windowsError == 0) {
            // No Windows counterpart (a folder where a file should be): the C
            // library's English text, wide so that no code page comes in.
            const wchar_t* text = ::_wcserror(code.value());
            return text ? std::u16string(reinterpret_cast<const char16_t*>(text), std::wcslen(text))
                        : std::u16string();
        }
    }
    if (windowsError != 0) {
        std::u16string text = SystemText(windowsError);
        if (!text.empty()) {
            return text;
        }
    }
    // Another category's texts are the library's own, in ASCII.
    return FromUtf8(code.message());
}

}  // namespace mokulo
