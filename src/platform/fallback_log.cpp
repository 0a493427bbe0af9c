#include "platform/fallback_log.h"

#include <utility>

namespace mokulo::platform {

Q_LOGGING_CATEGORY(lcPlatform, "mokulo.platform", QtWarningMsg)

void LogFallbackOnce(bool& logged, const QString& what) {
    if (!std::exchange(logged, true)) {
        qCInfo(lcPlatform).noquote() << what;
    }
}

void LogUnattended(const QString& what) {
    qCWarning(lcPlatform).noquote() << QString(what).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace mokulo::platform
