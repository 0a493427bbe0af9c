#pragma once

class QWidget;

namespace mokulo::platform {

// Asks tiling window managers to let a top-level window float at the size and
// place it gives itself, as they let tool windows float, while every other
// window manager treats it as the ordinary window it was: it keeps its
// taskbar entry and its frame. Call it before the window is first shown;
// tiling window managers decide when a window is mapped.
void AskToFloat(QWidget* window);

}  // namespace mokulo::platform
