#pragma once

#include <QString>

namespace mokulo::platform {

enum class ReplyStream { Output, Error };

// Answers --help, --version or a wrong option where the user who asked will
// read it: standard output or standard error. A Windows GUI program has
// neither unless redirected, so there the text goes to the console it was
// started from, and into a message box when it was started without one.
void WriteCommandLineReply(const QString& text, ReplyStream stream);

}  // namespace mokulo::platform
