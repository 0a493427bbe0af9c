#include <QWidget>

#include <string>
#include <variant>

// windows.h first: shellapi.h builds on its types.
#include <windows.h>

#include <shellapi.h>

#include "core/cp932.h"
#include "platform/shell_open.h"

namespace mokulo::platform {

int ShellOpen(const QString& target, QWidget* owner) {
    // The shell takes the target in code page 932, as the stamp files hold it.
    const Cp932Encoded encoded = EncodeCp932(target.toStdU16String());
    const std::string* bytes = std::get_if<std::string>(&encoded);
    if (bytes == nullptr) {
        // No file can bear a name the code page cannot spell.
        return kShellFileNotFound;
    }
    const HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const HINSTANCE result = ShellExecuteA(window, "open", bytes->c_str(), "", "", SW_SHOWNORMAL);
    // The handle is a status code for old programs' sake: above 32 is success.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace mokulo::platform
