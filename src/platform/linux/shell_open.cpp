#include <QDesktopServices>
#include <QProcess>

#include "platform/shell_open.h"
#include "platform/shell_target.h"

namespace mokulo::platform {
namespace {

ShellAnswer OpenWithAssociation(const QUrl& url) {
    return QDesktopServices::openUrl(url) ? ShellAnswer::Opened : ShellAnswer::OtherFailure;
}

}  // namespace

ShellAnswer ShellOpen(const QString& target, QWidget* /*owner*/) {
    const ShellTarget what = ClassifyShellTarget(target);
    switch (what.kind) {
        case ShellTarget::Kind::NotFound:
            return ShellAnswer::FileNotFound;
        case ShellTarget::Kind::Url:
            return OpenWithAssociation(what.url);
        case ShellTarget::Kind::Program:
            // Started without a shell, so the path is never split or expanded.
            if (QProcess::startDetached(what.path, {}, what.workingFolder)) {
                return ShellAnswer::Opened;
            }
            // Not a program after all, e.g. a document with the executable bit
            // that every file has on a mounted Windows drive: open it instead.
            return OpenWithAssociation(QUrl::fromLocalFile(what.path));
        case ShellTarget::Kind::Document:
            return OpenWithAssociation(QUrl::fromLocalFile(what.path));
    }
    return ShellAnswer::OtherFailure;
}

}  // namespace mokulo::platform
