#include "platform/fallback_log.h"

#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace mokulo::platform {

Q_LOGGING_CATEGORY(lcPlatform, "mokulo.platform", QtWarningMsg)

void LogFallbackOnce(const QString& what, const char* file, int line) {
    // A site is its file and line (no two calls share a line); the file name
    // is a literal that lives as long as the program.
    using Site = std::pair<std::string_view, int>;
    static std::mutex guard;
    static std::set<Site> seen;
    bool first = false;
    {
        const std::lock_guard lock(guard);
        first = seen.emplace(file, line).second;
    }
    // Logged outside the lock: a message handler may itself log.
    if (first) {
        qCInfo(lcPlatform).noquote() << what;
    }
}

void LogUnattended(const QString& what) {
    qCWarning(lcPlatform).noquote() << QString(what).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace mokulo::platform
