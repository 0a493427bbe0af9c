/*
 * Builds the bar's menu anew on each popup and routes its three items to the session. The
 * session's answer to each item goes to the apply callback, which carries out the effects. The
 * autostart entry's check mark is read from the autostart service each time the menu opens.
 */
#include "ui/bar_menu.h"

#include <QMenu>

#include <filesystem>
#include <utility>

namespace mokulo::ui {

BarMenu::BarMenu(QWidget* bar, platform::Autostart* autostart, BarSession& session,
                 ApplyEffects apply)
    : bar_(bar), autostart_(autostart), session_(session), apply_(std::move(apply)) {}

void BarMenu::Popup(const QPoint& globalPos) {
    // A fresh menu per popup, deleted once it closes, so the check mark never lags the real
    // autostart state.
    auto* menu = new QMenu(bar_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("BarMenu"));
    QAction* autostart = menu->addAction(QStringLiteral("ログイン時に起動する"));
    autostart->setObjectName(QStringLiteral("AutostartItem"));
    autostart->setCheckable(true);
    autostart->setEnabled(autostart_ != nullptr);
    autostart->setChecked(autostart_ != nullptr && autostart_->IsOn());
    QAction* usage = menu->addAction(QStringLiteral("使い方"));
    usage->setObjectName(QStringLiteral("UsageItem"));
    QAction* about = menu->addAction(QStringLiteral("バージョン情報"));
    about->setObjectName(QStringLiteral("AboutItem"));
    // The menu belongs to the bar, as this does.
    QObject::connect(autostart, &QAction::toggled, menu, [this](bool on) { SetAutostart(on); });
    QObject::connect(usage, &QAction::triggered, menu, [this] { ShowUsage(); });
    QObject::connect(about, &QAction::triggered, menu, [this] { ShowAbout(); });
    menu->popup(globalPos);
}

void BarMenu::SetAutostart(bool on) {
    if (autostart_ == nullptr) {
        return;
    }
    const QString failed = autostart_->SetOn(on);
    // SetOn gives an empty string on success; otherwise the text is turned into a path for the
    // session's failure report, along with the state that was asked for.
    if (!failed.isEmpty()) {
        apply_(session_.AutostartFailed(std::filesystem::path(failed.toStdU16String()), on));
    }
}

void BarMenu::ShowUsage() {
    apply_(session_.UsageAsked());
}

void BarMenu::ShowAbout() {
    apply_(session_.AboutAsked());
}

}  // namespace mokulo::ui
