// VRRaycaster: the gaze pointer of the head-mounted views. On the viewing camera it casts a ray
// along the view every frame; a VRInteractive element the gaze has moved onto fills the progress
// image for one second of real time, then is activated. Only a gaze that entered the element acts:
// one resting on it when the screen appeared (or when it appeared under the gaze), or held on it
// after its activation, does nothing until it leaves and comes back. Nothing happens in the first
// second after start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "xr/VRInteractive.h"

namespace Quorin::XR {

class VRRaycaster : public platform::Component {
public:
    platform::Ref<platform::Image> progressBar;           ///< fills 0..1; set in the scene
    platform::Ref<platform::AudioSource> audioSource;     ///< set in the scene
    std::shared_ptr<platform::AudioClip> gazeOverClip;    ///< a gaze starts
    std::shared_ptr<platform::AudioClip> gazeSelectClip;  ///< an activation
    float rayCastRange = 100;

    void Start() override;
    void Update() override;
    void PlayAudio(const std::shared_ptr<platform::AudioClip>& clip, float vol);

    /// The element under the gaze, or null.
    VRInteractive* gazed() const { return current.get(); }
    /// The gaze entered the element under it and is filling the bar toward a press.
    bool dwelling() const { return current && entered; }

private:
    platform::Routine Init();
    /// The element the ray meets first, if that carries VRInteractive.
    VRInteractive* LookedAt();
    void OnPointerEnter(VRInteractive& item);
    void OnPointerSelect(VRInteractive& item);
    void Interaction(VRInteractive& item);

    platform::Vector3 rayOrigin{};
    platform::Ref<VRInteractive> current;
    bool pointerEnterSound = false;
    bool init = false;
    bool entered = false;              // the gaze moved onto `current` and it has not fired since
    std::int64_t lastLookFrame = -1;   // the frame of the latest ray
};

}  // namespace Quorin::XR
