#pragma once

#include <QPushButton>

// A push button whose keyboard focus shows as a clear outline: the styles
// draw it faintly or, until a key has moved the focus, not at all, and the
// bar's one-character buttons are too small for a faint line to be seen.
namespace mokulo::ui {

class FocusMarkedButton : public QPushButton {
    Q_OBJECT
  public:
    FocusMarkedButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mokulo::ui
