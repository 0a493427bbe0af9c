#pragma once

#include <QString>

#include "core/shell_answer.h"

class QWidget;

// The shell's "open" action on a web address, a program or a document.
namespace mokulo::platform {

// Returns once the action has started; never waits for the opened program.
// `owner` is the window the shell may attach its own dialogs to (may be null).
ShellAnswer ShellOpen(const QString& target, QWidget* owner = nullptr);

// The seam the windows open through, so tests can see the targets without
// starting browsers.
class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    virtual ShellAnswer Open(const QString& target) = 0;
};

class SystemShellOpener : public ShellOpener {
  public:
    explicit SystemShellOpener(QWidget* owner = nullptr) : owner_(owner) {}
    ShellAnswer Open(const QString& target) override { return ShellOpen(target, owner_); }
    // The window the shell's own dialogs belong to, once it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

  private:
    QWidget* owner_;
};

}  // namespace mokulo::platform
