#include "platform/qt_start_environment.h"

namespace mokulo::platform {

std::vector<std::pair<QByteArray, QByteArray>> QtStartSettings() {
    return {};  // Qt's Windows defaults serve the bar as they are
}

}  // namespace mokulo::platform
