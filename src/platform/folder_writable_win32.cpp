#include <windows.h>

#include <string>

#include "platform/folder_writable.h"

namespace mokulo::platform {

bool FolderWritable(const std::filesystem::path& folder) {
    // Access rights on Windows live in ACLs and the virtual store, which no
    // attribute shows: a trial file is the one sure answer. It goes when its
    // handle closes.
    const std::wstring trial =
        (folder / (L"mokulo-write-test-" + std::to_wstring(::GetCurrentProcessId()))).wstring();
    const HANDLE file =
        ::CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

}  // namespace mokulo::platform
