#pragma once

#include <QIcon>

namespace mokulo::ui {

// The bar's own icon: a small green stamp.
QIcon BarIcon();

}  // namespace mokulo::ui
