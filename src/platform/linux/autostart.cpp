/*
 * Turns login autostart on or off by writing or removing a desktop entry in the user's autostart
 * folder. IsOn only checks that the file exists. SetOn returns the entry's path on any failure and
 * an empty string on success.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/autostart.h"

namespace mokulo::platform {

QString SystemAutostart::EntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/mokulo.desktop");
}

bool SystemAutostart::IsOn() const {
    return QFileInfo::exists(EntryPath());
}

QString SystemAutostart::SetOn(bool on) {
    const QString path = EntryPath();
    if (!on) {
        // Removing an entry that is already missing counts as done.
        if (QFile::exists(path) && !QFile::remove(path)) {
            return path;
        }
        return {};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return path;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves any old entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return path;
    }
    // Exec carries the program and its arguments joined by DesktopExecLine.
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Mokulo\n"
                              "Comment=Clock bar with text stamps\n"
                              "Comment[ja]=時計バーとスタンプ\n"
                              "Icon=mokulo\n"
                              "Exec=%1\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(DesktopExecLine(QStringList{program_} + arguments_));
    file.write(entry.toUtf8());
    if (!file.commit()) {
        return path;
    }
    return {};
}

}  // namespace mokulo::platform
