#pragma once

#include <QString>

#include <cstdint>

// Keeps a second copy of the program in the same folder from running, for
// one user. On Linux the lock is a file held with flock in a folder that only
// that user can write (/run/user/<uid>/mokulo, else ~/.cache/mokulo); on
// Windows a mutex in the logon session's own namespace. So another user can
// neither hold it nor reach the running bar through it, a refused copy
// writes nothing in the application folder, and the system drops the lock
// when its holder ends, however it ends: a crashed copy never leaves the
// folder locked.
namespace mokulo::platform {

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock() { Release(); }

    // True when this lock now holds `dataFolder`; false when another holder,
    // in this process or another, has it. Different spellings of one folder
    // are one folder. When the system offers no place for the lock at all,
    // the program is let run: true, holding nothing.
    bool TryAcquire(const QString& dataFolder);
    void Release();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a file descriptor or a mutex HANDLE
};

}  // namespace mokulo::platform
