#include "platform/fallback_log.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>

namespace mokulo::platform {

Q_LOGGING_CATEGORY(lcPlatform, "mokulo.platform", QtWarningMsg)

void LogFallbackOnce(const QString& what, std::source_location where) {
    // A site is its file, line and column; the file name is a literal that
    // lives as long as the program.
    using Site = std::tuple<std::string_view, std::uint_least32_t, std::uint_least32_t>;
    static std::mutex guard;
    static std::set<Site> seen;
    bool first = false;
    {
        const std::lock_guard lock(guard);
        first = seen.emplace(where.file_name(), where.line(), where.column()).second;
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
