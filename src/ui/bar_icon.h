#pragma once

#include <QIcon>

namespace mokulo::ui {

// The bar's own icon: a rubber stamp over a clock, as on the menu.
QIcon BarIcon();

}  // namespace mokulo::ui
