/*
 * Gives screen readers the stamp list and one interface per row, built the first time a row is
 * asked for and registered with QAccessible so that it keeps one id. The ids live in rows_, keyed
 * by row number, and the destructor releases each of them. Lookups by point and by focus go
 * through child(), so every path hands back the same cached row object.
 */
#include "ui/stamp_list_accessible.h"

#include "ui/stamp_list.h"
#include "ui/stamp_row_accessible.h"

namespace mokulo::ui {

StampListAccessible::StampListAccessible(StampList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

// Registered interfaces belong to QAccessible's registry, so they are deleted through it by id and
// not with delete.
StampListAccessible::~StampListAccessible() {
    for (const QAccessible::Id id : std::as_const(rows_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* StampListAccessible::Create(const QString& className, QObject* object) {
    auto* list = qobject_cast<StampList*>(object);
    // qobject_cast also accepts subclasses of StampList, whose class name differs; the name check
    // keeps those out, and they get no interface from here.
    if (list == nullptr || className != QLatin1String(StampList::staticMetaObject.className())) {
        return nullptr;
    }
    return new StampListAccessible(list);
}

StampList* StampListAccessible::List() const {
    return static_cast<StampList*>(widget());
}

int StampListAccessible::childCount() const {
    return List()->count();
}

QAccessibleInterface* StampListAccessible::child(int index) const {
    if (index < 0 || index >= List()->count()) {
        return nullptr;
    }
    // Once a row is cached it is reused, so its id stays the same for later queries.
    if (const auto known = rows_.constFind(index); known != rows_.cend()) {
        return QAccessible::accessibleInterface(*known);
    }
    QAccessibleInterface* row = new StampRowAccessible(List(), index);
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int StampListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto row = rows_.cbegin(); row != rows_.cend(); ++row) {
        if (QAccessible::accessibleInterface(row.value()) == child) {
            // rows_ keeps entries past the end after the list shrinks, so a cached row beyond
            // count() reports -1.
            return row.key() < childCount() ? row.key() : -1;
        }
    }
    return -1;
}

QAccessibleInterface* StampListAccessible::childAt(int x, int y) const {
    const StampList* list = List();
    const QModelIndex at = list->indexAt(list->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* StampListAccessible::focusChild() const {
    const StampList* list = List();
    return list->hasFocus() && list->currentRow() >= 0 ? child(list->currentRow()) : nullptr;
}

}  // namespace mokulo::ui
