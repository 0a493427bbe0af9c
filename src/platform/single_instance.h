#pragma once

#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <memory>

// Keeps a second copy of the program in the same folder from running. The
// lock is no file in the application folder, so a refused copy writes
// nothing there, and the system drops it when its holder ends, however it
// ends: a crashed copy never leaves the folder locked.
namespace mokulo::platform {

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock() { Release(); }

    // True when this lock now holds `appFolder`; false when another holder,
    // in this process or another, has it. Different spellings of one folder
    // are one folder. When the system offers no place for the lock at all,
    // the program is let run: true, holding nothing.
    bool TryAcquire(const QString& appFolder);
    void Release();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a file descriptor or a mutex HANDLE
    // Linux: lets go of the connections of later starts that asked who holds
    // the lock.
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace mokulo::platform
