#include <string>

#include <windows.h>

#include "platform/fallback_log.h"
#include "platform/single_instance.h"
#include "platform/single_instance_key.h"

namespace mokulo::platform {

bool SingleInstanceLock::TryAcquire(const QString& dataFolder) {
    Release();
    // One name per folder in this logon session; the system destroys the
    // mutex when the last handle closes, which a crash does too. Local\ is
    // the session's own namespace: another user, in a session of their own,
    // cannot make a mutex of that name there, so no one else can hold it.
    const std::wstring name = L"Local\\Mokulo-" + SingleInstanceKey(dataFolder).toStdWString();
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex == nullptr) {
        // Access denied means it exists under another security context.
        if (error == ERROR_ACCESS_DENIED) {
            return false;
        }
        LogFallbackOnce(QStringLiteral("the single-instance mutex could not be made "
                                       "(error %1): the program runs unguarded")
                            .arg(error));
        return true;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    return true;
}

void SingleInstanceLock::Release() {
    if (handle_ != kNone) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = kNone;
    }
}

}  // namespace mokulo::platform
