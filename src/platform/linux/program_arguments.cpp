/*
 * Copies each argv entry, program first, into a QStringList, decoded with the local 8-bit
 * encoding.
 */
#include "platform/program_arguments.h"

namespace mokulo::platform {

QStringList ProgramArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

}  // namespace mokulo::platform
