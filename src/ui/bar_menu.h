#pragma once

#include <QPoint>

#include <functional>

#include "core/bar_session.h"
#include "platform/autostart.h"

class QWidget;

// The bar's own menu, of a right-click on its caption strip or its green
// surface, or of the menu key or Shift+F10 on any of its controls: start at
// login, the usage text, the version.
namespace mokulo::ui {

class BarMenu {
  public:
    using ApplyEffects = std::function<void(const BarEffects&)>;

    // `autostart` may be null: the item is then greyed. `apply` carries out
    // what the session answers to an item.
    BarMenu(QWidget* bar, platform::Autostart* autostart, BarSession& session, ApplyEffects apply);

    // Opens the menu at `globalPos` without waiting for it: the clock and
    // the alarms go on while it is open.
    void Popup(const QPoint& globalPos);

    // The items.
    void SetAutostart(bool on);
    void ShowUsage();
    void ShowAbout();

  private:
    QWidget* bar_;
    platform::Autostart* autostart_;
    BarSession& session_;
    ApplyEffects apply_;
};

}  // namespace mokulo::ui
