/*
 * Writes the reply, in the locale's encoding, to standard output or standard error as asked.
 */
#include "platform/command_line_reply.h"

#include <cstdio>

namespace mokulo::platform {

void WriteCommandLineReply(const QString& text, ReplyStream stream) {
    std::FILE* file = stream == ReplyStream::Error ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), file);
}

}  // namespace mokulo::platform
