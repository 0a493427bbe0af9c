#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace mokulo::platform {

// Settings that Qt reads from the environment while the application object
// is made, for this program alone. Make one before the QApplication and call
// Restore() right after it: the programs the bar starts (a "RUN " stamp, the
// usage file's viewer) get the environment the bar itself was started with.
// A setting the user gave in the environment is left as it is.
class QtStartEnvironment {
  public:
    QtStartEnvironment();
    ~QtStartEnvironment();
    QtStartEnvironment(const QtStartEnvironment&) = delete;
    QtStartEnvironment& operator=(const QtStartEnvironment&) = delete;

    void Restore();

  private:
    std::vector<QByteArray> set_;  // the names this object set, to unset again
};

// This OS's settings: name and value, each applied only where unset.
std::vector<std::pair<QByteArray, QByteArray>> QtStartSettings();

}  // namespace mokulo::platform
