#pragma once

#include <QListWidget>

#include "core/stamp_table.h"
#include "ui/cached_row_sizes.h"

// A list of stamp titles with the click the stamps are used by: one click
// for every row chosen with the mouse (the selected row too; after a drag,
// the row selected when the button comes up) and for every move of the
// selection by the keyboard, none when the list is refilled. While it has
// the keyboard focus an outline says so.
namespace mokulo::ui {

class StampList : public QListWidget {
    Q_OBJECT
  public:
    explicit StampList(QWidget* parent = nullptr);

    // The selected row, or -1 when no row is selected.
    int SelectedRow() const;
    // Every title, slot 1 to the last, with no row selected. Filling raises
    // no click: nothing is used.
    void RefillStampList(const StampTable& stamps);
    // Selects a row from the program; this raises the click like the user's.
    void SelectRow(int row);

  signals:
    // The left button went down on `row`, or came up having chosen none (-1).
    void RowPressed(int row);
    void RowClicked();
    void ListDoubleClicked();

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    CachedRowSizes* rowSizes_;
    bool choosing_ = false;  // the left button went down in the list
    bool pressedOnRow_ = false;
    int selectedAtPress_ = -1;
    bool inDoubleClick_ = false;
};

}  // namespace mokulo::ui
