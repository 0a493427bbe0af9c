#include <windows.h>

#include <string>

#include "platform/command_line_reply.h"

namespace mokulo::platform {

namespace {

// A handle the process was given for a file or a pipe: `mokulo.exe --help >
// help.txt`, or PowerShell reading the output. A GUI program started from a
// console without redirection is given none.
bool IsRedirected(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = ::GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// Bytes in the code page a reader of redirected console output expects, with
// the line ends of a Windows text file.
void WriteRedirected(HANDLE handle, const QString& text, UINT codePage) {
    QString lines = text;
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const std::wstring wide = lines.toStdWString();
    const int size = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                          size, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// UTF-16 straight to the console's screen: Japanese shows whole whatever the
// console's code page. The handle is opened afresh, since attaching to a
// console leaves a GUI program's standard handles as they were.
bool WriteToConsole(const QString& text) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::wstring wide = text.toStdWString();
    DWORD written = 0;
    const bool wrote = ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()),
                                       &written, nullptr) != 0;
    ::CloseHandle(console);
    return wrote;
}

}  // namespace

void WriteCommandLineReply(const QString& text, ReplyStream stream) {
    const bool error = stream == ReplyStream::Error;
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    HANDLE handle = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (IsRedirected(handle)) {
        WriteRedirected(handle, text, attached ? ::GetConsoleOutputCP() : ::GetACP());
        return;
    }
    if (attached && WriteToConsole(text)) {
        return;
    }
    // Started from Explorer or a shortcut: no one would see a console.
    const std::wstring wide = text.trimmed().toStdWString();
    ::MessageBoxW(nullptr, wide.c_str(), L"Mokulo",
                  MB_OK | MB_SETFOREGROUND | (error ? MB_ICONWARNING : MB_ICONINFORMATION));
}

}  // namespace mokulo::platform
