/*
 * Collects input as it arrives and releases it to the game one frame at a time. Key and touch
 * events wait in pending in the order they came, scroll and text pile up, and everything else
 * overwrites the fed snapshot, where the last value wins. BeginFrame then clears the one-frame
 * flags, ages the touches, applies the events that may happen now and copies fed to live. Nothing
 * fed between two such calls is visible to queries until the second.
 */
#include "platform/input/InputFeed.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace platform::InputFeed {
namespace {

using detail::InputEvent;
using Kind = InputEvent::Kind;

detail::InputState& S() { return detail::Inputs(); }

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
bool IsKeyEvent(const InputEvent& e) { return e.kind == Kind::KeyDown || e.kind == Kind::KeyUp; }

// The pointer leads into the touch list, so it is good only until a touch is added or removed.
Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Touches that ended last frame leave the list; the rest stand still until told otherwise.
void AgeTouches() {
    auto& touches = S().touches;
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        // Time adds up while a finger rests, and Apply sets it back to one frame on a move: at
        // 0.02 s a frame it reads 0.02 on the move, then 0.04 and 0.06.
        t.deltaTime += Time::unscaledDeltaTime;
    }
}

// Applies one event; false when it must wait for the next frame because its key or finger has
// already changed in this one (so every press, release, begin and end is seen for a frame).
bool Apply(const InputEvent& e) {
    auto& s = S();
    if (IsKeyEvent(e)) {
        const std::size_t k = Index(e.key);
        if (s.down[k] || s.up[k]) return false;
        // A press of a key already held is used up without effect, so repeated key-down events
        // give no second down.
        if (e.kind == Kind::KeyDown && !s.held[k]) { s.held[k] = true; s.down[k] = true; }
        if (e.kind == Kind::KeyUp && s.held[k]) { s.held[k] = false; s.up[k] = true; }
        return true;
    }
    Touch* t = FindTouch(e.fingerId);
    if (e.kind == Kind::TouchBegin) {
        if (t) return false;  // the same id's previous touch is still ending
        s.touches.push_back(Touch{e.fingerId, e.position, {}, 0.0f, 1, TouchPhase::Began});
        return true;
    }
    if (!t) return true;  // moving or lifting a finger that is not down: nothing to do
    // A touch stays Began for its whole first frame, so a move or an end fed together with the
    // begin waits for the next.
    if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
    // Several moves in one frame add up: from x = 0 to 5 and then to 8 gives a delta of 8.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->deltaTime = Time::unscaledDeltaTime;
    if (e.kind == Kind::TouchMove) {
        // A move that covers no distance leaves the phase as it was.
        if (t->deltaPosition.sqrMagnitude() > 0) t->phase = TouchPhase::Moved;
    } else {
        t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
    }
    return true;
}

// Keys and fingers whose earlier event waits keep the rest of their events waiting too.
void ApplyPending() {
    auto& s = S();
    std::vector<InputEvent> later;
    // These are ids that are blocked, not keys held down. Keys and fingers have separate sets
    // because a key's number can equal a finger's id.
    std::set<int> heldKeys, heldFingers;
    for (const InputEvent& e : s.pending) {
        const bool key = IsKeyEvent(e);
        const int id = key ? static_cast<int>(e.key) : e.fingerId;
        auto& blocked = key ? heldKeys : heldFingers;
        // Once one event waits, later ones for that id must wait too, or they would overtake it.
        // Two taps fed at once (down, up, down, up) thus take four frames, while other keys go
        // ahead.
        if (blocked.count(id) || !Apply(e)) {
            blocked.insert(id);
            later.push_back(e);
        }
    }
    s.pending = std::move(later);
}

float KeyAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    auto& h = S().held;
    float v = 0;
    if (h[Index(plusA)] || h[Index(plusB)]) v += 1;
    if (h[Index(minusA)] || h[Index(minusB)]) v -= 1;
    return v;
}

// Key axes ease toward their target at 3 units a second and snap through zero on reversal.
float Smooth(float current, float target) {
    const float step = 3.0f * Time::unscaledDeltaTime;
    // With right at 0.6 and left now pressed, the value restarts from 0 instead of first easing
    // back. A target of 0 does not snap, so a released key glides down. At 0.02 s a frame the step
    // is 0.06, and reaching 1 from 0 takes 17 frames.
    if (target != 0 && current != 0 && Mathf::Sign(target) != Mathf::Sign(current)) current = 0;
    return Mathf::MoveTowards(current, target, step);
}

// Where the finger was last fed (an end keeps the finger's last position).
Vector2 LastKnownPosition(int fingerId) {
    const auto& pending = S().pending;
    // Searched from the newest event back, and ahead of the touch list, because a queued position
    // is later than the one last applied.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (!IsKeyEvent(*it) && it->fingerId == fingerId) return it->position;
    if (Touch* t = FindTouch(fingerId)) return t->position;
    return {};
}

void Queue(Kind kind, KeyCode key) {
    // Apply indexes the key tables without a check of its own, so invalid keys have to be dropped
    // before they are queued.
    if (!ValidKey(key)) return;
    S().pending.push_back(InputEvent{kind, key, 0, {}});
}

}  // namespace

void PressKey(KeyCode key) { Queue(Kind::KeyDown, key); }
void ReleaseKey(KeyCode key) { Queue(Kind::KeyUp, key); }
// Both events are queued together, but Apply lets a key change once a frame, so the release shows
// one frame after the press.
void TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}
void PressMouseButton(int button) {
    if (button >= 0 && button < kMouseButtonCount) PressKey(MouseButtonKey(button));
}
void ReleaseMouseButton(int button) {
    if (button >= 0 && button < kMouseButtonCount) ReleaseKey(MouseButtonKey(button));
}
void SetMousePosition(Vector2 pixels) { S().fed.mouse = pixels; }
void AddScroll(float wheelSteps) { S().pendingScroll += wheelSteps; }

// Gives out the lowest free id: with 0 and 2 in use, the new finger is 1. EndTouch frees an id at
// once, so it may be reused while the old touch is still ending; the new begin then waits until
// that touch has left the list.
int BeginTouch(Vector2 position) {
    auto& inUse = S().fingersInUse;
    int id = 0;
    while (inUse.count(id)) ++id;
    inUse.insert(id);
    S().pending.push_back(InputEvent{Kind::TouchBegin, KeyCode::None, id, position});
    return id;
}

void MoveTouch(int fingerId, Vector2 position) {
    if (!S().fingersInUse.count(fingerId)) return;
    S().pending.push_back(InputEvent{Kind::TouchMove, KeyCode::None, fingerId, position});
}

void EndTouch(int fingerId) {
    // Erasing doubles as the test: ending an unknown finger, or the same one twice, queues
    // nothing.
    if (!S().fingersInUse.erase(fingerId)) return;
    S().pending.push_back(InputEvent{Kind::TouchEnd, KeyCode::None, fingerId, LastKnownPosition(fingerId)});
}

void CancelTouch(int fingerId) {
    EndTouch(fingerId);
    if (!S().pending.empty() && S().pending.back().fingerId == fingerId) S().pending.back().kind = Kind::TouchCancel;
}

void SetTouchSupported(bool supported) { S().fed.touchSupported = supported; }

void SetAxis(std::string_view name, float value) {
    S().fed.axes[std::string(name)] = Mathf::Clamp(value, -1.0f, 1.0f);
}

// Reuses the first emptied slot, so the other joysticks keep their indices and the list grows only
// when no slot is free.
int ConnectJoystick(std::string name) {
    auto& slots = S().fed.joysticks;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].empty()) {
            slots[i] = std::move(name);
            return static_cast<int>(i);
        }
    }
    slots.push_back(std::move(name));
    return static_cast<int>(slots.size() - 1);
}

void DisconnectJoystick(const std::string& name) {
    // The slot is emptied, not removed, to keep later indices in place. If two joysticks share the
    // name, only the first is cleared.
    for (auto& slot : S().fed.joysticks)
        if (!name.empty() && slot == name) { slot.clear(); return; }
}

void SetAcceleration(Vector3 g) { S().fed.acceleration = g; }

void SetHeadOrientation(Quaternion orientation) {
    S().fed.head = orientation.normalized();
    S().fed.headFed = true;
}

void TypeText(std::string_view utf8) { S().pendingText.append(utf8); }
void TypeBackspace() { S().pendingText.push_back('\b'); }

void BeginFrame() {
    auto& s = S();
    s.down.reset();
    s.up.reset();
    AgeTouches();
    ApplyPending();
    // Worked out after the events are applied and compared with the previous frame's flag, which
    // is overwritten last.
    const bool fingerDown = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    s.fingerWentDown = fingerDown && !s.fingerDown;
    s.fingerWentUp = !fingerDown && s.fingerDown;
    s.fingerDown = fingerDown;
    // Must come before live is overwritten, or the difference would be zero.
    s.mouseDelta = s.fed.mouse - s.live.mouse;
    // A copy, not a move: values that are not fed again, such as a held stick, carry over to later
    // frames.
    s.live = s.fed;
    // The first orientation fed becomes the reference, so head tracking starts from the identity
    // wherever the device points.
    if (s.live.headFed && !s.tracking) {
        s.tracking = true;
        s.headReference = s.live.head;
    }
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
    s.text = std::move(s.pendingText);
    // A moved-from string has no guaranteed content, so it is cleared before new text is added.
    s.pendingText.clear();
    // Uses the keys as just applied, so a press starts to move its axis in the same frame.
    s.smoothHorizontal = Smooth(s.smoothHorizontal, KeyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A));
    s.smoothVertical = Smooth(s.smoothVertical, KeyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S));
}

// Replacing the state also drops waiting events and the record of names warned about, so those
// warnings can appear again. The other lines reset statics that live outside it.
void Reset() {
    S() = detail::InputState{};
    Input::gyro = Gyroscope{};
    Input::simulateMouseWithTouches = false;
    HeadTracker::SetMouseLook(false);
    SystemInfo::supportsGyroscope = false;
    SystemInfo::supportsAccelerometer = false;
}

}  // namespace platform::InputFeed
