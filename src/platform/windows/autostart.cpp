/*
 * Keeps the Windows autostart entry as a shell shortcut named Mokulo.lnk in the user's Startup
 * folder: the shortcut's presence alone means autostart is on, and turning it on writes the
 * shortcut through COM.
 */
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/autostart.h"

namespace mokulo::platform {

// Empty when the shell names no Startup folder; KF_FLAG_CREATE makes that folder if it is missing.
QString SystemAutostart::EntryPath() {
    PWSTR folder = nullptr;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_CREATE, nullptr, &folder))) {
        return {};
    }
    const QString path = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    ::CoTaskMemFree(folder);
    return path + QStringLiteral("/Mokulo.lnk");
}

bool SystemAutostart::IsOn() const {
    const QString path = EntryPath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Empty on success, else the native path of the entry that could not be made or removed.
QString SystemAutostart::SetOn(bool on) {
    const QString path = EntryPath();
    if (path.isEmpty()) {
        // With no folder known, the reply names the entry by the Startup folder's name alone.
        return QStringLiteral("Startup\\Mokulo.lnk");
    }
    if (!on) {
        // An entry already absent counts as turned off.
        if (QFile::exists(path) && !QFile::remove(path)) {
            return QDir::toNativeSeparators(path);
        }
        return {};
    }
    // COM may already be set up on this thread by Qt; either answer will do.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool made = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        const QString program = QDir::toNativeSeparators(program_);
        link->SetPath(reinterpret_cast<const wchar_t*>(program.utf16()));
        const QString arguments = WindowsCommandLine(arguments_);
        link->SetArguments(reinterpret_cast<const wchar_t*>(arguments.utf16()));
        const QString folder = QDir::toNativeSeparators(QFileInfo(program_).absolutePath());
        link->SetWorkingDirectory(reinterpret_cast<const wchar_t*>(folder.utf16()));
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            const QString native = QDir::toNativeSeparators(path);
            made = SUCCEEDED(file->Save(reinterpret_cast<const wchar_t*>(native.utf16()), TRUE));
            file->Release();
        }
        link->Release();
    }
    // Only a call that succeeded, including S_FALSE when COM was already set up, is balanced by
    // CoUninitialize; a refused one leaves nothing to undo.
    if (SUCCEEDED(com)) {
        ::CoUninitialize();
    }
    return made ? QString() : QDir::toNativeSeparators(path);
}

}  // namespace mokulo::platform
