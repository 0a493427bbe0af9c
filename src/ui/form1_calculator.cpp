// The caption calculator: the bar's key preview and its 60-second timer.
#include <QApplication>
#include <QKeyEvent>

#include "ui/form1.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

namespace {

// The character a key event types, when the calculator takes it; nothing for
// keys that type no character (arrows, Shift) or one that is the focused
// control's alone.
std::optional<int> TypedCode(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1 || !ReachesCalculator(text.at(0).unicode())) {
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
    const BarEffects effects = session_.KeyPress(keyascii);
    Apply(effects);
    return !effects.swallow;
}

void form1::Form_KeyDown(int keycode) {
    Apply(session_.KeyDown(keycode));
}

void form1::Timer2_Timer() {
    Apply(session_.Timer2Expired());
}

}  // namespace mokulo::ui
