// The bar's own menu: start at login, the usage text, the version.
#include <QContextMenuEvent>
#include <QMenu>

#include "ui/form1.h"
#include "ui/qt_text.h"

namespace mokulo::ui {

// Any context-menu event that reaches the bar itself opens the bar menu at the event's global
// position.
void form1::contextMenuEvent(QContextMenuEvent* event) {
    ShowBarMenu(event->globalPos());
}

void form1::ShowBarMenu(const QPoint& globalPos) {
    // Not waited for: the clock and the alarms go on while it is open.
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, so each opening builds a fresh menu that shows the
    // current autostart state.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("BarMenu"));
    QAction* autostart = menu->addAction(QStringLiteral("ログイン時に起動する"));
    autostart->setObjectName(QStringLiteral("AutostartItem"));
    autostart->setCheckable(true);
    // Without an autostart service the item shows unchecked and cannot be used.
    autostart->setEnabled(services_.autostart != nullptr);
    autostart->setChecked(services_.autostart != nullptr && services_.autostart->IsOn());
    QAction* usage = menu->addAction(QStringLiteral("使い方"));
    usage->setObjectName(QStringLiteral("UsageItem"));
    QAction* about = menu->addAction(QStringLiteral("バージョン情報"));
    about->setObjectName(QStringLiteral("AboutItem"));
    // Connected only after setChecked, so filling in the current state does not itself fire a
    // toggle.
    connect(autostart, &QAction::toggled, this, &form1::Menu_Autostart);
    connect(usage, &QAction::triggered, this, &form1::Menu_Usage);
    connect(about, &QAction::triggered, this, &form1::Menu_About);
    menu->popup(globalPos);
}

void form1::Menu_Autostart(bool on) {
    if (services_.autostart == nullptr) {
        return;
    }
    // An empty string means the change succeeded; otherwise the returned path is handed to the
    // session together with the state that was wanted.
    const QString failed = services_.autostart->SetOn(on);
    if (!failed.isEmpty()) {
        Apply(session_.AutostartFailed(std::filesystem::path(failed.toStdU16String()), on));
    }
}

void form1::Menu_Usage() {
    Apply(session_.UsageAsked());
}

void form1::Menu_About() {
    Apply(session_.AboutAsked());
}

}  // namespace mokulo::ui
