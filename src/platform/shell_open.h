#pragma once

#include <QString>

class QWidget;

// The shell's "open" action on a web address, a program or a document, with
// the shell's result convention: above 32 the action started, 2 the target
// was not found, any other value up to 32 another failure.
namespace mokulo::platform {

inline constexpr int kShellOpened = 42;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellNoAssociation = 31;

// Returns once the action has started; never waits for the opened program.
// `owner` is the window the shell may attach its own dialogs to (may be null).
int ShellOpen(const QString& target, QWidget* owner = nullptr);

// The seam the windows open through, so tests can see the targets without
// starting browsers.
class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    virtual int Open(const QString& target) = 0;
};

class SystemShellOpener : public ShellOpener {
  public:
    explicit SystemShellOpener(QWidget* owner = nullptr) : owner_(owner) {}
    int Open(const QString& target) override { return ShellOpen(target, owner_); }
    // The window the shell's own dialogs belong to, once it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

  private:
    QWidget* owner_;
};

}  // namespace mokulo::platform
