#include "platform/fallback_log.h"

#include <utility>

namespace mokulo::platform {

Q_LOGGING_CATEGORY(lcPlatform, "mokulo.platform", QtWarningMsg)

void LogFallbackOnce(bool& logged, const QString& what) {
    if (!std::exchange(logged, true)) {
        qCInfo(lcPlatform).noquote() << what;
    }
}

}  // namespace mokulo::platform
