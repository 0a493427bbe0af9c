#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace mokulo::platform {

// The OS's notices of changes to a few files and folders, with nothing on
// top: which path changed, and how, is not told, only that one did. On
// Linux it is inotify itself; Qt's watcher, which keeps its own lists of
// paths for what it tells, cost its pages in every running bar.
class PathWatch {
  public:
    virtual ~PathWatch() = default;
    // Watches a file (written, replaced, removed, its rights changed) or a
    // folder (a file made, removed or renamed in it). A path that does not
    // exist is not watched; watching the path again follows it to whatever
    // now has the name.
    virtual void Watch(const QString& path, bool folder) = 0;
};

// `changed` is called from the event loop of the thread that made the watch,
// after changes come in.
std::unique_ptr<PathWatch> MakePathWatch(std::function<void()> changed);

}  // namespace mokulo::platform
