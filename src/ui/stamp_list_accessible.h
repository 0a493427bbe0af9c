#pragma once

#include <QAccessibleWidget>
#include <QHash>

// What screen readers see of a list of stamps: the list, and a row for each
// stamp whose first action uses it as a click on it does. Qt's own rows
// offer only to toggle their selection, which selects a stamp without
// using it.
namespace mokulo::ui {

class StampList;

class StampListAccessible : public QAccessibleWidget {
  public:
    explicit StampListAccessible(StampList* list);
    ~StampListAccessible() override;

    // For QAccessible::installFactory: this interface for every StampList.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

  private:
    StampList* List() const;

    // The rows asked for so far, by row: screen readers know them by their
    // ids, so each row keeps one for the list's life.
    mutable QHash<int, QAccessible::Id> rows_;
};

}  // namespace mokulo::ui
