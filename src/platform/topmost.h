#pragma once

class QWidget;

namespace mokulo::platform {

// Puts a top-level window above all ordinary windows and keeps it there,
// without moving or resizing it. A window not yet shown stays hidden and is
// topmost once shown.
void MakeTopmost(QWidget* window);

}  // namespace mokulo::platform
