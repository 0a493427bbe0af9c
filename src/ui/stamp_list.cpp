#include "ui/stamp_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/qt_text.h"

namespace mokulo::ui {

StampList::StampList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
}

int StampList::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void StampList::RefillStampList(const StampTable& stamps) {
    const QSignalBlocker quiet(this);
    clear();
    for (const StampEntry& entry : stamps.Slots) {
        addItem(Q(entry.Title));
    }
    clearSelection();
}

void StampList::SelectRow(int row) {
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    emit RowClicked();
}

void StampList::keyPressEvent(QKeyEvent* event) {
    const int before = SelectedRow();
    QListWidget::keyPressEvent(event);
    const int after = SelectedRow();
    if (after >= 0 && after != before) {
        emit RowClicked();
    }
}

void StampList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    pressedRow_ =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
}

void StampList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    const int row = indexAt(event->position().toPoint()).row();
    const bool click = event->button() == Qt::LeftButton && row >= 0 && row == pressedRow_ &&
                       !inDoubleClick_ && row == SelectedRow();
    pressedRow_ = -1;
    inDoubleClick_ = false;
    if (click) {
        emit RowClicked();
    }
}

void StampList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // The first click of the pair was a click already; the second is not.
    inDoubleClick_ = true;
    pressedRow_ = -1;
    if (event->button() == Qt::LeftButton) {
        emit ListDoubleClicked();
    }
}

}  // namespace mokulo::ui
