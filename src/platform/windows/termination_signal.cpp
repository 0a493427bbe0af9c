/*
 * Takes a termination-request callback and discards it; nothing is registered.
 */
#include "platform/termination_signal.h"

namespace mokulo::platform {

void OnTerminationRequest(std::function<void()>) {}

}  // namespace mokulo::platform
