/*
 * Copies or replaces only the four waiting fields of the shared InputState; held keys, live levels
 * and the finger ids in use stay untouched.
 */
#include "platform/input/FedInput.h"

namespace platform::InputFeed {

FedInput PeekFed() {
    const detail::InputState& s = detail::Inputs();
    return FedInput{s.pending, s.fed, s.pendingScroll, s.pendingText};
}

void ReplaceFed(FedInput fed) {
    detail::InputState& s = detail::Inputs();
    s.pending = std::move(fed.events);
    s.fed = std::move(fed.levels);
    s.pendingScroll = fed.scroll;
    s.pendingText = std::move(fed.text);
}

}  // namespace platform::InputFeed
