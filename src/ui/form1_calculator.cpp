// The caption calculator: the bar's key preview and its 60-second timer.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "platform/message_box.h"
#include "ui/form1.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

namespace {

// The character a key event types, as the calculator counts it; nothing for
// keys that type no character (arrows, Shift) and for Tab, which moves the
// focus between the bar's controls instead.
std::optional<int> TypedCode(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1 || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        return std::nullopt;
    }
    return static_cast<int>(text.at(0).unicode());
}

}  // namespace

bool form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // Only the event's first receiver in the bar, the control with the focus:
    // a key it passes on to its parent must not count twice, and keys meant
    // for another window (the editor, an alarm) are not the bar's.
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (receiver == nullptr || receiver->window() != this) {
        return QWidget::eventFilter(watched, event);
    }
    QWidget* first = focusWidget() != nullptr ? focusWidget() : this;
    if (receiver != first) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        Form_KeyDown(27);
    }
    const std::optional<int> code = TypedCode(key);
    if (!code) {
        return false;
    }
    return !Form_KeyPress(*code);
}

bool form1::Form_KeyPress(int keyascii) {
    const CalcEffects effects = calculator_.KeyPress(keyascii);
    Apply(effects);
    return !effects.swallow;
}

void form1::Form_KeyDown(int keycode) {
    Apply(calculator_.KeyDown(keycode));
}

void form1::Timer2_Timer() {
    Apply(calculator_.TimerExpired());
}

void form1::ResetCalculator(std::u16string_view caption, bool stopTimer) {
    Apply(calculator_.ResetCalculator(std::u16string(caption), stopTimer));
}

void form1::Apply(const CalcEffects& effects) {
    if (effects.beep) {
        services_.beeper->Beep();
    }
    if (effects.clipboard) {
        services_.clipboard->SetText(Q(*effects.clipboard));
    }
    switch (effects.timer) {
        case TimerAction::Start:
            if (!Timer2.isActive()) {
                Timer2.start();
            }
            break;
        case TimerAction::Restart:
            Timer2.start();
            break;
        case TimerAction::Stop:
            Timer2.stop();
            break;
        case TimerAction::None:
            break;
    }
    if (effects.divisionByZero) {
        services_.messages->Show(Q(kDivisionByZeroMessage), platform::kMessageExclamationIcon,
                                 QString());
    }
    if (effects.caption) {
        setWindowTitle(Q(*effects.caption));
    }
}

}  // namespace mokulo::ui
