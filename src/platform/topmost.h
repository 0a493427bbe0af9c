#pragma once

class QWidget;

namespace mokulo::platform {

// Puts a top-level window above all ordinary windows and keeps it there,
// without moving or resizing it. A window not yet shown stays hidden and is
// topmost once shown.
void MakeTopmost(QWidget* window);

// MakeTopmost's last step, one per OS: brings a window that already has Qt's
// stay-on-top flag to the top of the topmost windows.
void RaiseTopmost(QWidget* window);

}  // namespace mokulo::platform
