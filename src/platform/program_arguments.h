#pragma once

#include <QStringList>

namespace mokulo::platform {

// The program's command line, the program first, read before the
// application object exists. On Windows it comes from the wide command line,
// so that a folder name the ANSI code page cannot hold arrives whole.
QStringList ProgramArguments(int argc, char* argv[]);

}  // namespace mokulo::platform
