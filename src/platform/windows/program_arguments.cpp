/*
 * Takes the program's arguments from the wide command line, so names outside the ANSI code page
 * arrive whole; the narrow argv serves only when that parse fails.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/program_arguments.h"

namespace mokulo::platform {

QStringList ProgramArguments(int argc, char* argv[]) {
    QStringList arguments;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        for (int i = 0; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
        }
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments << QString::fromWCharArray(wide[i]);
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace mokulo::platform
