/*
 * Answers screen-reader queries about one row number of a StampList, reading name, rectangle and
 * state live from the list on each call. It holds only a guarded pointer and an index, so it turns
 * invalid when the list is destroyed or shortened and valid again when the rows come back. Its
 * single action goes through StampList::SelectRow and is dropped while a modal window outside the
 * list is open.
 */
#include "ui/stamp_row_accessible.h"

#include <QApplication>
#include <QWidget>

#include "ui/stamp_list.h"

namespace mokulo::ui {

StampRowAccessible::StampRowAccessible(StampList* list, int row) : list_(list), row_(row) {}

bool StampRowAccessible::isValid() const {
    // A QPointer to a destroyed list reads as null, and StampListAccessible::child builds rows
    // only for non-negative indexes, so only the upper bound is checked here.
    return list_ && row_ < list_->count();
}

QWindow* StampRowAccessible::window() const {
    return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* StampRowAccessible::parent() const {
    return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
}

QString StampRowAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) {
        return {};
    }
    return list_->item(row_)->text();
}

QRect StampRowAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect inView = list_->visualItemRect(list_->item(row_));
    // visualItemRect is in viewport coordinates; only the top-left corner is moved to screen
    // coordinates, and the size is kept.
    return {list_->viewport()->mapToGlobal(inView.topLeft()), inView.size()};
}

QAccessible::State StampRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->SelectedRow() == row_;
    state.focused = list_->hasFocus() && list_->currentRow() == row_;
    const QRect inView = list_->visualItemRect(list_->item(row_));
    // A row scrolled out of the viewport is marked both invisible and offscreen, and so is every
    // row of a hidden list.
    if (!list_->isVisible() || !list_->viewport()->rect().intersects(inView)) {
        state.invisible = true;
        state.offscreen = true;
    }
    if (!list_->isEnabled()) {
        state.disabled = true;
    }
    return state;
}

void* StampRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList StampRowAccessible::actionNames() const {
    return {pressAction()};
}

QString StampRowAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == pressAction()) {
        // The description belongs to the single action name that actionNames reports; any other
        // name gets an empty string.
        return QStringLiteral("このスタンプを使います（クリックと同じ）");
    }
    return {};
}

void StampRowAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction() || !isValid() || !list_->isEnabled() || Blocked()) {
        return;
    }
    // The list's own path for a chosen row, so that the stamp is used by
    // the same rules as a click.
    list_->SelectRow(row_);
}

bool StampRowAccessible::Blocked() const {
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal widget does not block when it is the list's own window or contains the list.
    return modal != nullptr && modal != list_->window() && !modal->isAncestorOf(list_);
}

}  // namespace mokulo::ui
