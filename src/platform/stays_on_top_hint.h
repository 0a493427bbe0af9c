#pragma once

class QWidget;

namespace mokulo::platform {

// Gives the window Qt's stay-on-top flag, which Qt then keeps through its own
// window changes; a shown window stays where it was.
void SetStaysOnTopHint(QWidget* window);

}  // namespace mokulo::platform
