#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <string>

// windows.h first: shellapi.h builds on its types.
#include <windows.h>

#include <shellapi.h>

#include "platform/shell_open.h"

namespace mokulo::platform {

ShellAnswer ShellOpen(const QString& target, QWidget* owner) {
    // An empty name would open the current folder in Explorer.
    if (target.trimmed().isEmpty()) {
        return ShellAnswer::FileNotFound;
    }
    // The wide call takes every name the file system can hold, whatever the
    // system's ANSI code page is.
    const std::wstring file = target.toStdWString();
    // A program starts in its own folder, so that it finds the files beside it.
    std::wstring folder;
    const QFileInfo info(target);
    if (info.isAbsolute() && info.isFile()) {
        folder = QDir::toNativeSeparators(info.absolutePath()).toStdWString();
    }
    // Only the Windows platform plugin's window ids are window handles.
    HWND window = nullptr;
    if (owner != nullptr && QGuiApplication::platformName() == QLatin1String("windows")) {
        window = reinterpret_cast<HWND>(owner->window()->winId());
    }
    const HINSTANCE result =
        ShellExecuteW(window, L"open", file.c_str(), nullptr,
                      folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    // The handle is a status code for old programs' sake: above 32 is success.
    const int status = static_cast<int>(reinterpret_cast<INT_PTR>(result));
    if (status > 32) {
        return ShellAnswer::Opened;
    }
    // A folder on the way that does not exist leaves the file just as missing
    // to the user, who gets the same beep and message.
    if (status == SE_ERR_FNF || status == SE_ERR_PNF) {
        return ShellAnswer::FileNotFound;
    }
    return ShellAnswer::OtherFailure;
}

}  // namespace mokulo::platform
