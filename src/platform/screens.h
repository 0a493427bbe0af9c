#pragma once

#include "core/placement.h"

namespace mokulo::platform {

// The screens the window system has now, in twips on the whole desktop, the
// primary screen first.
Screens ScreenAreas();

}  // namespace mokulo::platform
