#pragma once

class QWidget;

namespace mokulo::platform {

// Stops the X server telling the program of every change to a top-level
// window's own properties. A clock in the title changes them each second,
// and the window manager answers each change with two of its own (the
// visible name and visible icon name): each would wake the program twice for
// nothing. Qt learns of minimising and maximising from these notices; the bar
// never asks for its window state, and its frame is its own, so nothing it
// does depends on them. New window flags give the window the default events
// again: call it after the last flag change, before the window is shown.
void IgnorePropertyChanges(QWidget* window);

}  // namespace mokulo::platform
