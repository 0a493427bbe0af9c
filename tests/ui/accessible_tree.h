#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <vector>

// What screen readers are given of a window: every interface under it, as
// Qt's bridge walks them.
namespace mokulo::ui::test {

struct AccessibleNode {
    QAccessibleInterface* iface = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString path;  // the roles and names down to it, to say which one fails
};

inline void CollectAccessible(QAccessibleInterface* iface, const QString& above,
                              std::vector<AccessibleNode>& nodes) {
    const QString name = iface->text(QAccessible::Name);
    const QString path = above + QStringLiteral("/%1:%2").arg(int(iface->role())).arg(name);
    nodes.push_back({iface, iface->role(), name, path});
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* child = iface->child(i)) {
            CollectAccessible(child, path, nodes);
        }
    }
}

inline std::vector<AccessibleNode> AccessibleTree(QWidget* window) {
    std::vector<AccessibleNode> nodes;
    CollectAccessible(QAccessible::queryAccessibleInterface(window), {}, nodes);
    return nodes;
}

// A control a user meets: anything but the window and the bare surfaces
// that only hold controls.
inline bool IsControl(QAccessible::Role role) {
    return role != QAccessible::Client && role != QAccessible::Window &&
           role != QAccessible::Dialog;
}

}  // namespace mokulo::ui::test
