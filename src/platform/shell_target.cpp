#include "platform/shell_target.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace mokulo::platform {
namespace {

bool HasUrlScheme(const QString& target) {
    // Two or more scheme characters are needed, so "C:\x" is no scheme while "mailto:a" matches.
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return kScheme.match(target).hasMatch();
}

ShellTarget UrlTarget(const QUrl& url) {
    ShellTarget result;
    result.kind = ShellTarget::Kind::Url;
    result.url = url;
    return result;
}

ShellTarget FromPath(const QString& path) {
    ShellTarget result;
    // An empty path, as from a file: URL naming nothing, stays NotFound.
    if (path.isEmpty()) {
        return result;
    }
    const QFileInfo file(path);
    if (file.exists()) {
        result.path = file.absoluteFilePath();
        if (file.isFile() && file.isExecutable()) {
            result.kind = ShellTarget::Kind::Program;
            // The program starts in its own folder; a program found on the PATH gets no working
            // folder.
            result.workingFolder = file.absolutePath();
        } else {
            result.kind = ShellTarget::Kind::Document;
        }
        return result;
    }
    // Only a name without a slash is looked up on the PATH, so a missing "./tool" stays NotFound.
    if (!path.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(path);
        if (!program.isEmpty()) {
            result.kind = ShellTarget::Kind::Program;
            result.path = program;
        }
    }
    return result;
}

}  // namespace

ShellTarget ClassifyShellTarget(const QString& target) {
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        return UrlTarget(QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode));
    }
    if (HasUrlScheme(target)) {
        const QUrl url(target, QUrl::TolerantMode);
        return url.isLocalFile() ? FromPath(url.toLocalFile()) : UrlTarget(url);
    }
    return FromPath(target);
}

}  // namespace mokulo::platform
