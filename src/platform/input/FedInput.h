// What was fed to the input system for one frame, as the feed holds it before the frame takes
// it in: the queued presses, releases and touches in order, the held levels (mouse, axes,
// joysticks, sensors, head), the scroll and the typed text. A recorder copies it at the start of
// each frame; a replay puts the recorded copy in its place, so the frame reads the same input.
#pragma once

#include <string>
#include <vector>

#include "platform/input/InputState.h"

namespace platform::InputFeed {

struct FedInput {
    std::vector<detail::InputEvent> events;
    detail::InputLevels levels;
    float scroll = 0;
    std::string text;
};

/// A copy of what the coming frame will take in.
FedInput PeekFed();
/// Replaces what the coming frame will take in (whatever was fed since the last frame is dropped).
void ReplaceFed(FedInput fed);

}  // namespace platform::InputFeed
