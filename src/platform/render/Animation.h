// Legacy animation: named clips of keyframed local position, rotation (Euler degrees) and scale,
// played one at a time with Play(clipName). Advances in LateUpdate on scaled time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Tween.h"
#include "platform/scene/Component.h"

namespace platform {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct Keyframe3 {
    float time = 0;
    Vector3 value;
};

/// Keys in time order; values between keys are linear, before the first and after the last held.
struct AnimationCurve3 {
    std::string path;  // "" for the animated object itself
    TweenProperty property = TweenProperty::LocalPosition;
    std::vector<Keyframe3> keys;
    Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve3> curves;

    /// A clip of one property moving linearly from `from` to `to` over `length`.
    static std::shared_ptr<AnimationClip> Tween(std::string name, float length, TweenProperty property,
                                                Vector3 from, Vector3 to, std::string path = "");
};

class Animation : public Component {
public:
    /// The default clip, played by Play() and on activation when playAutomatically.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;

    /// Adds a clip playable by its name (the default clip is always playable too).
    void AddClip(std::shared_ptr<const AnimationClip> c);
    const AnimationClip* GetClip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the named clip from its start; false (and nothing changes) when it is unknown.
    bool Play(const std::string& clipName);
    /// Stops where it stands.
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& clipName) const;
    /// The clip playing or last played; "" if none.
    const std::string& currentClipName() const { return currentName_; }
    /// Seconds into the current clip.
    float time() const { return time_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Sample(const AnimationClip& c, float t) const;

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> playing_;
    std::string currentName_;
    float time_ = 0;
};

}  // namespace platform
