#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "platform/path_watch.h"

namespace mokulo::platform {

namespace {

// What Qt's own watcher asks inotify for: the same changes are told as before.
constexpr uint32_t kEvents = IN_ATTRIB | IN_MOVE | IN_MOVE_SELF | IN_DELETE | IN_DELETE_SELF;
constexpr uint32_t kFileEvents = kEvents | IN_MODIFY;
constexpr uint32_t kFolderEvents = kEvents | IN_CREATE;

class InotifyWatch final : public PathWatch {
  public:
    explicit InotifyWatch(std::function<void()> changed)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), changed_(std::move(changed)) {
        if (fd_ >= 0) {
            notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                             [this] { TakeEvents(); });
        }
    }
    ~InotifyWatch() override {
        notifier_.reset();
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    void Watch(const QString& path, bool folder) override {
        if (fd_ < 0) {
            return;
        }
        // The same file keeps its watch; a name that now holds another file
        // gets a new one, and the old file's goes.
        const int wd = inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                         folder ? kFolderEvents : kFileEvents);
        const auto old = watches_.find(path);
        if (old != watches_.end() && old->second != wd) {
            inotify_rm_watch(fd_, old->second);
        }
        if (wd >= 0) {
            watches_[path] = wd;
        } else if (old != watches_.end()) {
            watches_.erase(old);
        }
    }

  private:
    void TakeEvents() {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        ssize_t size;
        while ((size = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // A watch's own end (the file gone, or its watch moved to a
                // new file) is no change: counting it, every re-watch after
                // a change would report another, without end.
                any = any || (event->mask & IN_IGNORED) == 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (any) {
            changed_();
        }
    }

    int fd_;
    std::function<void()> changed_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<QString, int> watches_;
};

}  // namespace

std::unique_ptr<PathWatch> MakePathWatch(std::function<void()> changed) {
    return std::make_unique<InotifyWatch>(std::move(changed));
}

}  // namespace mokulo::platform
