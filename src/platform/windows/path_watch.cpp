/*
 * Wraps QFileSystemWatcher as the Windows PathWatch: a change to any watched file or folder calls
 * the one callback, without saying which path changed.
 */
#include <QFileSystemWatcher>

#include "platform/path_watch.h"

namespace mokulo::platform {

namespace {

class QtWatch final : public PathWatch {
  public:
    explicit QtWatch(std::function<void()> changed) {
        auto tell = [changed = std::move(changed)] { changed(); };
        QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_, tell);
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_, tell);
    }

    void Watch(const QString& path, bool /*folder*/) override {
        // Removing first makes a repeated call add the path afresh rather than be refused as a
        // duplicate.
        watcher_.removePath(path);
        watcher_.addPath(path);
    }

  private:
    QFileSystemWatcher watcher_;
};

}  // namespace

std::unique_ptr<PathWatch> MakePathWatch(std::function<void()> changed) {
    return std::make_unique<QtWatch>(std::move(changed));
}

}  // namespace mokulo::platform
