/*
 * Sounds the system's short warning sound through Qt's application beep.
 */
#include "platform/beep.h"

#include <QApplication>

namespace mokulo::platform {

void Beep() {
    QApplication::beep();
}

}  // namespace mokulo::platform
