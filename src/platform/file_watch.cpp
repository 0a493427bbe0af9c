#include "platform/file_watch.h"

#include <QFileInfo>

namespace mokulo::platform {

namespace {

// Long enough for a writer to finish, short enough to feel at once.
constexpr int kSettleMs = 300;

}  // namespace

FileWatch::FileWatch(const QString& file, QObject* parent) : QObject(parent), file_(file) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::Settled);
    auto changed = [this] { settle_.start(); };
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    watcher_.addPath(QFileInfo(file_).absolutePath());
    watcher_.addPath(file_);
}

void FileWatch::AlsoWatchFolder(const QString& folder) {
    watcher_.addPath(folder);
}

void FileWatch::Settled() {
    // A replaced file is a new one: the watch goes to whatever now has the name.
    watcher_.removePath(file_);
    watcher_.addPath(file_);
    emit Changed();
}

}  // namespace mokulo::platform
