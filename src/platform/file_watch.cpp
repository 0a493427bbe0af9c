#include "platform/file_watch.h"

#include <QFileInfo>

namespace mokulo::platform {

namespace {

// Long enough for a writer to finish, short enough to feel at once.
constexpr int kSettleMs = 300;

}  // namespace

FileWatch::FileWatch(const QString& file, QObject* parent)
    : QObject(parent), file_(file), paths_(MakePathWatch([this] { settle_.start(); })) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::Settled);
    paths_->Watch(QFileInfo(file_).absolutePath(), true);
    paths_->Watch(file_, false);
}

FileWatch::~FileWatch() = default;

void FileWatch::AlsoWatchFolder(const QString& folder) {
    paths_->Watch(folder, true);
}

void FileWatch::Settled() {
    // A replaced file is a new one: the watch goes to whatever now has the name.
    paths_->Watch(file_, false);
    emit Changed();
}

}  // namespace mokulo::platform
