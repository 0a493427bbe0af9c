#include <QWidget>

#include "platform/property_changes.h"

namespace mokulo::platform {

void IgnorePropertyChanges(QWidget* /*window*/) {
    // Windows sends a title change to no one: setting it wakes nothing.
}

}  // namespace mokulo::platform
