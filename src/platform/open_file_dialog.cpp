#include "platform/open_file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace mokulo::platform {

std::optional<QString> QtOpenFileDialog::Choose(QWidget* owner, const QString& previous) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name need not exist: the stamp may point to a file that comes later.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!previous.isEmpty()) {
        dialog.selectFile(previous);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

}  // namespace mokulo::platform
