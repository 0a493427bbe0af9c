#pragma once

#include <QString>

#include <optional>

class QWidget;

// The system's Open dialog, as the editor picks a file to run with it. Any
// typed name is taken, also one of a file that does not exist.
namespace mokulo::platform {

class OpenFileDialog {
  public:
    virtual ~OpenFileDialog() = default;
    // Modal over `owner`; `previous` is offered in the file-name field. The
    // full native path of the choice, or nothing when the user cancelled.
    virtual std::optional<QString> Choose(QWidget* owner, const QString& previous) = 0;
};

class QtOpenFileDialog : public OpenFileDialog {
  public:
    std::optional<QString> Choose(QWidget* owner, const QString& previous) override;
};

}  // namespace mokulo::platform
