#pragma once

#include <QLoggingCategory>
#include <QString>

// Where the platform quietly falls back (no lock can be taken, no memory
// figure, no Japanese font), it says so once in the category
// "mokulo.platform", at info level. Off by default, as the program keeps no
// log of its own; QT_LOGGING_RULES="mokulo.*.info=true" turns it on.
namespace mokulo::platform {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// Logs `what` unless the same call site has come here before, whether or
// not its message was shown then: a fallback taken on every stamp says
// nothing new the second time. Takes a lock, so no signal handler may call
// it. The call site is the caller's file and line, filled in where it calls
// (the builtins std::source_location rests on; clang 14 with libstdc++ 12
// has no std::source_location).
void LogFallbackOnce(const QString& what, const char* file = __builtin_FILE(),
                     int line = __builtin_LINE());

// What went wrong, or must be known, while nobody is there to answer a box
// (the system ending the program): said in the same category at warning
// level, which is on by default and goes to standard error. A CR, which
// breaks a box's line, becomes a blank, so that it stays one line.
void LogUnattended(const QString& what);

}  // namespace mokulo::platform
