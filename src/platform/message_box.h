#pragma once

#include <QString>

class QWidget;

// Every message box of the windows goes through this seam, so that tests can
// see which boxes came up without stopping at a modal one.
namespace mokulo::platform {

// Message-box flags as the windows pass them: the icon is all they choose,
// the only button is always OK.
inline constexpr int kMessageNoIcon = 0;
inline constexpr int kMessageStopIcon = 16;
inline constexpr int kMessageExclamationIcon = 48;

// Shown in the title bar of a box that names no title of its own.
inline const QString kApplicationTitle = QStringLiteral("Mokulo");

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Modal; returns once the user has pressed OK. An empty title means the
    // application title; a CR in the text (alone or before an LF) breaks the line.
    virtual void Show(const QString& text, int flags, const QString& title) = 0;
};

// The box the user sees: a QMessageBox with OK only, modal to the whole
// application and owned by `owner` (may be null) so it stays in front of it.
class QtMessageBoxes : public MessageBoxes {
  public:
    explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    void Show(const QString& text, int flags, const QString& title) override;
    // The window the boxes belong to, once it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

  private:
    QWidget* owner_;
};

}  // namespace mokulo::platform
