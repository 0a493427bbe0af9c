#pragma once

#include <QString>

#include "core/message_icon.h"

class QWidget;

// Every message box of the windows goes through this seam, so that tests can
// see which boxes came up without stopping at a modal one.
namespace mokulo::platform {

// Shown in the title bar of a box that names no title of its own.
inline const QString kApplicationTitle = QStringLiteral("Mokulo");

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Modal; returns once the user has pressed OK. An empty title means the
    // application title; a CR in the text (alone or before an LF) breaks the line.
    virtual void Show(const QString& text, MessageIcon icon, const QString& title) = 0;
};

// The box the user sees: a QMessageBox with OK only, modal to the whole
// application and owned by `owner` (may be null) so it stays in front of it.
class QtMessageBoxes : public MessageBoxes {
  public:
    explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    void Show(const QString& text, MessageIcon icon, const QString& title) override;
    // The window the boxes belong to, once it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

  private:
    QWidget* owner_;
};

}  // namespace mokulo::platform
