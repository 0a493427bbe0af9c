#pragma once

#include <functional>

// The system asking the program to end (the session logging out, a service
// manager stopping it). The program answers by closing its bar as the user
// would, so its place is kept.
namespace mokulo::platform {

// Calls `handler` from the event loop once such a request arrives. Linux:
// SIGTERM, SIGHUP and SIGINT. Windows: nothing; Qt's session handling covers
// logging off there.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace mokulo::platform
