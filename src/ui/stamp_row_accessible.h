#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

// One row of a list of stamps, as screen readers see it. It stands for a
// place in the list, not for a stamp: after a refill it names whatever
// stamp is shown there now, and it is gone while the list is shorter.
namespace mokulo::ui {

class StampList;

class StampRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    StampRowAccessible(StampList* list, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // One action, the press: it uses the stamp, as a click on the row does.
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

  private:
    // No input reaches a window while a modal one stands before it; a
    // screen reader's action takes no other road.
    bool Blocked() const;

    QPointer<StampList> list_;
    int row_;
};

}  // namespace mokulo::ui
