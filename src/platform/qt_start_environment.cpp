/*
 * Sets each unset Qt start setting in the environment and records its name so Restore can unset
 * it.
 */
#include "platform/qt_start_environment.h"

#include <QtGlobal>

namespace mokulo::platform {

QtStartEnvironment::QtStartEnvironment() {
    for (const auto& [name, value] : QtStartSettings()) {
        // A value the user set stays and goes unrecorded, so Restore keeps it.
        if (!qEnvironmentVariableIsSet(name.constData())) {
            qputenv(name.constData(), value);
            set_.push_back(name);
        }
    }
}

QtStartEnvironment::~QtStartEnvironment() {
    Restore();
}

void QtStartEnvironment::Restore() {
    for (const QByteArray& name : set_) {
        qunsetenv(name.constData());
    }
    // Emptied so that the destructor's Restore after an explicit one does nothing.
    set_.clear();
}

}  // namespace mokulo::platform
