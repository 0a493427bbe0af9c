#include "ui/stamp_list.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/controls.h"

#include "ui/qt_text.h"
#include "ui/stamp_list_accessible.h"

namespace mokulo::ui {

StampList::StampList(QWidget* parent) : QListWidget(parent), rowSizes_(new CachedRowSizes(this)) {
    setItemDelegate(rowSizes_);
    // Screen readers' rows that use a stamp; Qt installs a factory once.
    QAccessible::installFactory(StampListAccessible::Create);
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
    rowSizes_->Forget();  // titles gone for good are not kept
    for (const StampEntry& entry : stamps.Slots) {
        addItem(ToQString(entry.Title));
    }
    clearSelection();
}

void StampList::SelectRow(int row) {
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    emit RowClicked();
}

void StampList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowSizes_->Forget();
    }
    QListWidget::changeEvent(event);
}

void StampList::contextMenuEvent(QContextMenuEvent* event) {
    // A right-click on a row would seem to offer something for that stamp,
    // and the list has nothing to offer: it does nothing. The menu key and
    // Shift+F10 ask for the window's menu, which is the window's to open.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
    } else {
        event->ignore();
    }
}

void StampList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // Most styles mark a focused list only by an outline on its current row,
    // and only once a key has moved the focus: at start, with the focus
    // given by the program, nothing would show.
    if (hasFocus()) {
        QPainter painter(viewport());
        PaintFocusOutline(painter, viewport()->rect(), palette());
    }
}

void StampList::scrollContentsBy(int dx, int dy) {
    QListWidget::scrollContentsBy(dx, dy);
    // Scrolling moves the drawn pixels, the outline along the edges with
    // them; it is drawn afresh where it belongs.
    if (hasFocus()) {
        viewport()->update();
    }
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
    choosing_ = event->button() == Qt::LeftButton;
    const QModelIndex pressed = indexAt(event->position().toPoint());
    pressedOnRow_ = pressed.isValid();
    selectedAtPress_ = SelectedRow();
    if (choosing_ && pressedOnRow_) {
        emit RowPressed(pressed.row());
    }
}

void StampList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The list moves the selection while the button is held, so the row the
    // mouse chose is the one selected now, wherever the button came up. A
    // press on the empty space below the rows that moved nothing chose none.
    const int row = SelectedRow();
    const bool chose = pressedOnRow_ || row != selectedAtPress_;
    const bool click = choosing_ && !inDoubleClick_ && chose && row >= 0;
    const bool pressed = choosing_ && pressedOnRow_;
    choosing_ = false;
    inDoubleClick_ = false;
    if (click) {
        emit RowClicked();
    } else if (pressed) {
        emit RowPressed(-1);
    }
}

void StampList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // The first click of the pair was a click already; the second is not.
    inDoubleClick_ = true;
    choosing_ = false;
    if (event->button() == Qt::LeftButton) {
        emit ListDoubleClicked();
    }
}

}  // namespace mokulo::ui
