#pragma once

#include <QLoggingCategory>
#include <QString>

// Where the platform quietly falls back (no lock can be taken, no memory
// figure, no Japanese font), it says so once in the category
// "mokulo.platform", at info level. Off by default, as the program keeps no
// log of its own; QT_LOGGING_RULES="mokulo.*.info=true" turns it on.
namespace mokulo::platform {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// Logs `what` unless this call site (its own `logged` flag) has already.
void LogFallbackOnce(bool& logged, const QString& what);

// What went wrong, or must be known, while nobody is there to answer a box
// (the system ending the program): said in the same category at warning
// level, which is on by default and goes to standard error. A CR, which
// breaks a box's line, becomes a blank, so that it stays one line.
void LogUnattended(const QString& what);

}  // namespace mokulo::platform
