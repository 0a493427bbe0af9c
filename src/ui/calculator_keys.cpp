#include "ui/calculator_keys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

#include <optional>
#include <utility>

namespace mokulo::ui {

namespace {

constexpr int kEscapeKeyCode = 27;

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

CalculatorKeys::CalculatorKeys(QWidget* bar, BarSession& session, ApplyEffects apply)
    : bar_(bar), session_(session), apply_(std::move(apply)) {
    Watch(bar_);
}

void CalculatorKeys::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            Watch(static_cast<QWidget*>(child));
        }
    }
}

bool CalculatorKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // A control the bar gets later is watched too; a window it owns (a
        // dialog, a menu) is not the bar's to type into.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
            Watch(static_cast<QWidget*>(child));
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        return KeyPressed(static_cast<QWidget*>(watched), event);
    }
    return false;
}

bool CalculatorKeys::KeyPressed(QWidget* receiver, QEvent* event) {
    // Only the event's first receiver in the bar, the control with the focus:
    // a key it passes on to its parent must not count twice. A watched
    // control since moved into another window is not the bar's any more.
    QWidget* first = bar_->focusWidget() != nullptr ? bar_->focusWidget() : bar_;
    if (receiver != first || receiver->window() != bar_) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        apply_(session_.KeyDown(kEscapeKeyCode));
    }
    const std::optional<int> code = TypedCode(key);
    if (!code) {
        return false;
    }
    const BarEffects effects = session_.KeyPress(*code);
    apply_(effects);
    return effects.swallow;
}

}  // namespace mokulo::ui
