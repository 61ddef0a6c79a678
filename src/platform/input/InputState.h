// The input system's state, shared by Input (reading) and InputFeed (writing). Internal.
#pragma once

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Quaternion.h"

namespace platform::detail {

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel } kind;
    KeyCode key = KeyCode::None;
    int fingerId = 0;
    Vector2 position;
};

/// Values that hold until changed: fed at any time, seen from the next frame on.
struct InputLevels {
    Vector2 mouse;
    std::map<std::string, float, std::less<>> axes;
    std::vector<std::string> joysticks;
    Vector3 acceleration;
    Quaternion head;
    bool headFed = false;
    bool touchSupported = false;
};

struct InputState {
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::bitset<kKeys> held, down, up;
    std::vector<InputEvent> pending;
    std::set<int> fingersInUse;  // as the feed sees them (ids go free at EndTouch)

    InputLevels fed, live;
    Vector2 mouseDelta;
    float pendingScroll = 0, scroll = 0;
    std::vector<Touch> touches;
    bool fingerDown = false, fingerWentDown = false, fingerWentUp = false;  // any finger, for button 0
    std::string pendingText, text;
    float smoothHorizontal = 0, smoothVertical = 0;
    Quaternion headReference;
    bool tracking = false;
    std::set<std::string, std::less<>> warned;
    std::set<const void*> textHolders;  // the text fields that have the keyboard
};

InputState& Inputs();

}  // namespace platform::detail
