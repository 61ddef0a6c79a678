/*
 * Tracks which object trees hold the screen and whether the running frame belongs to them. Begin
 * and End change the overlay list at once, but BeginFrame alone turns that list into the frame's
 * fixed answer, which active() returns.
 */
#include "platform/scene/ScreenTakeover.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Transform.h"

namespace platform::ScreenTakeover {
namespace {

struct Overlay {
    Ref<GameObject> root;
    bool givenBack = false;
};

struct State {
    std::vector<Overlay> overlays;  // those holding the screen, and those given back in this frame
    bool frameHeld = false;
};

State& S() {
    static State state;
    return state;
}

// A root on its way out (or gone) no longer holds the screen.
bool Holds(const Overlay& o) { return o.root && !o.root->destroying() && !o.givenBack; }

}  // namespace

void Begin(GameObject& root) {
    for (Overlay& o : S().overlays)
        if (o.root.get() == &root) {
            // Taking the screen again in the frame that gave it back cancels the return without a
            // second entry.
            o.givenBack = false;
            return;
        }
    S().overlays.push_back({&root});
}

// Only marks the entry: it stays listed until the next BeginFrame, so Includes still recognises
// the overlay's objects for the rest of this frame.
void End(GameObject& root) {
    for (Overlay& o : S().overlays)
        if (o.root.get() == &root) o.givenBack = true;
}

bool held() { return std::any_of(S().overlays.begin(), S().overlays.end(), Holds); }

bool BeginFrame() {
    State& s = S();
    std::erase_if(s.overlays, [](const Overlay& o) { return !Holds(o); });
    s.frameHeld = !s.overlays.empty();
    return s.frameHeld;
}

bool active() { return S().frameHeld; }

bool Includes(const GameObject& object) {
    // Walks from the object up to its topmost parent, so any depth below an overlay root counts.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const Overlay& o : S().overlays)
            if (o.root.get() == &t->gameObject()) return true;
    return false;
}

void Reset() { S() = State{}; }

}  // namespace platform::ScreenTakeover
