#pragma once

#include <functional>

// The system asking the program to end (the session logging out, a service
// manager stopping it). The program answers by saving what it holds without
// asking anyone, closing its windows and ending.
namespace mokulo::platform {

// Calls `handler` from the event loop once such a request arrives. Linux:
// SIGTERM, SIGHUP and SIGINT. A second request, while the first is still
// being answered, ends the program at once by that signal's own default
// action (a shell sees 128 + its number): whatever holds up the first (a
// disk that does not answer), the system can still end the program without
// SIGKILL. Windows: nothing; Qt's session handling covers logging off there.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace mokulo::platform
