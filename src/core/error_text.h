#pragma once

#include <string>
#include <system_error>

// What an operating-system error says, for the detail line of a message box.
// Realised once for POSIX and once for Windows.
namespace mokulo {

// The error's text in the system's own wording and language. On Windows the
// library's message() comes in the ANSI code page (932 on a Japanese system),
// which would show as broken characters read as UTF-8; this asks Windows for
// the text in UTF-16, also for a C library (errno) code where Windows has one
// of the same meaning.
std::u16string ErrorText(const std::error_code& code);

}  // namespace mokulo
