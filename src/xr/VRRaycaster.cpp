#include "xr/VRRaycaster.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace Quorin::XR {
namespace {

// The element was on screen a frame before the ray met it, so the gaze moved onto it rather
// than it appearing under the gaze (a panel that opens where the player happens to look).
bool EnteredByTheGaze(const VRInteractive& item) { return item.shownSinceFrame() < Time::frameCount - 1; }

}  // namespace

void VRRaycaster::Start() {
    StartRoutine(Init());
    pointerEnterSound = false;
    progressBar->SetFillAmount(0);
}

Routine VRRaycaster::Init() {
    init = false;
    co_await WaitRealtime(1);
    init = true;
}

void VRRaycaster::Update() {
    if (!init) return;
    const bool lookedLastFrame = lastLookFrame == Time::frameCount - 1;
    lastLookFrame = Time::frameCount;
    if (VRInteractive* item = LookedAt()) {
        if (current.get() != item) {
            current = item;
            entered = lookedLastFrame && EnteredByTheGaze(*item);
            progressBar->SetFillAmount(0);
            progressBar->SetEnabled(false);
        }
        if (!entered) return;  // resting where it was when it came into view, or since a press
        progressBar->SetEnabled(true);
        OnPointerEnter(*current);
        return;
    }
    pointerEnterSound = false;
    current = nullptr;
    entered = false;
    progressBar->SetFillAmount(0);
    progressBar->SetEnabled(false);
}

VRInteractive* VRRaycaster::LookedAt() {
    rayOrigin = transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(rayOrigin, transform().forward(), hit, rayCastRange)) return nullptr;
    GameObject* go = hit.gameObject();
    return go ? go->GetComponent<VRInteractive>() : nullptr;
}

void VRRaycaster::OnPointerEnter(VRInteractive& item) {
    if (!pointerEnterSound) {
        PlayAudio(gazeOverClip, 0.75f);
        pointerEnterSound = true;
    }
    // Real time, so the bar fills while the game is paused too.
    if (progressBar->fillAmount() < 1) {
        // With frames of 0.25 s, four fill the bar and the fifth activates the element.
        progressBar->SetFillAmount(progressBar->fillAmount() + Time::unscaledDeltaTime);
        return;
    }
    OnPointerSelect(item);
}

void VRRaycaster::OnPointerSelect(VRInteractive& item) {
    PlayAudio(gazeSelectClip, 0.75f);
    progressBar->SetFillAmount(0);
    progressBar->SetEnabled(false);
    entered = false;  // the next press needs the gaze to leave and come back
    Interaction(item);
}

void VRRaycaster::Interaction(VRInteractive& item) {
    // Button wins when both flags are set.
    if (item.Button) {
        if (auto* button = item.GetComponent<platform::Button>()) button->onClick.Invoke();
    } else if (item.Toggle) {
        if (auto* toggle = item.GetComponent<platform::Toggle>()) toggle->SetIsOn(!toggle->isOn());
    }
}

void VRRaycaster::PlayAudio(const std::shared_ptr<AudioClip>& clip, float vol) {
    // Without an audio source the gaze still works, silently.
    if (!audioSource) return;
    audioSource->volume = vol;
    audioSource->clip = clip;
    audioSource->Play();
}

}  // namespace Quorin::XR
