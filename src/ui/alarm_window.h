#pragma once

#include <QDialog>
#include <QSize>

#include <functional>

class QLabel;
class QPushButton;

// The alarm window: the title of the stamp whose minute has come, and OK.
namespace mokulo::ui {

class AlarmWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AlarmWindow(QWidget* owner);

    // Shows the title, whole, centres the window on the screen and beeps, on
    // top of every other window. `beep` is the system's sound.
    void ShowAlarm(const QString& title, const std::function<void()>& beep);

  signals:
    // The OK button; the owner records it and closes the window.
    void OkClicked();

  protected:
    // The window has no close box; Esc or a window manager's own close act
    // as OK, so the alarm can never be left half done.
    void reject() override;

    void showEvent(QShowEvent* event) override;

  private:
    // Makes room for a title longer than the label's one line.
    void FitTitle(int screenWidth);
    void CentreOnScreen();

    QLabel* titleLabel_ = nullptr;  // the alarm's title
    QPushButton* okButton_ = nullptr;
    QSize centredAt_;  // the outer size the window was last centred by
};

}  // namespace mokulo::ui
