/*
 * Plays keyframed clips on an object, one at a time. Play finds a clip by name, rewinds the clock
 * and shows the first pose at once. While a clip plays, LateUpdate advances the clock, maps it
 * into the clip by wrap mode and passes it to Sample, which evaluates the curves and writes their
 * values to the targets. A non-null playing_ is what counts as playing; currentName_ and time_
 * outlive it and go on describing the last clip.
 */
#include "platform/render/Animation.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Fifty steps of 0.02 s must finish a one-second clip, float sums notwithstanding.
constexpr float kEndTolerance = 1e-5f;

}  // namespace

Vector3 AnimationCurve3::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // With keys in order, the guards above leave time strictly inside the range, so next is
    // neither begin() nor end() and next - 1 is valid. When two keys share a time, upper_bound
    // passes both, so the later one applies from that moment and the value jumps.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe3& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return Vector3::LerpUnclamped(prev->value, next->value, span > 0 ? (time - prev->time) / span : 1.0f);
}

std::shared_ptr<AnimationClip> AnimationClip::Tween(std::string name, float length, TweenProperty property,
                                                    Vector3 from, Vector3 to, std::string path) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->curves.push_back(AnimationCurve3{std::move(path), property, {{0, from}, {length, to}}});
    return clip;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    // Names stay unique among added clips. A replaced clip that is playing runs on, because
    // playing_ holds its own reference.
    std::erase_if(clips_, [&](const auto& existing) { return existing->name == c->name; });
    clips_.push_back(std::move(c));
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c.get();
    return clip && clip->name == name ? clip.get() : nullptr;
}

bool Animation::Play() { return clip && Play(clip->name); }

bool Animation::Play(const std::string& clipName) {
    std::shared_ptr<const AnimationClip> found;
    for (const auto& c : clips_)
        if (c->name == clipName) found = c;
    // Added clips win over the default clip of the same name, even for the Play() without
    // arguments, which also comes through here by name.
    if (!found && clip && clip->name == clipName) found = clip;
    if (!found) return false;
    playing_ = std::move(found);
    currentName_ = clipName;
    time_ = 0;
    Sample(*playing_, 0);
    return true;
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(const std::string& clipName) const { return playing_ && currentName_ == clipName; }

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::LateUpdate() {
    if (!playing_) return;
    auto c = playing_;  // a curve's target may call Stop or Play on us through another component
    time_ += Time::deltaTime;
    // Keeps a zero or negative length from becoming the period of Repeat or PingPong.
    const float length = std::max(c->length, 1e-4f);
    switch (c->wrapMode) {
        case WrapMode::Loop: Sample(*c, Mathf::Repeat(time_, length)); break;
        case WrapMode::PingPong: Sample(*c, Mathf::PingPong(time_, length)); break;
        case WrapMode::ClampForever: Sample(*c, std::min(time_, length)); break;
        case WrapMode::Once:
            // Ends on exactly length, not on the overshoot, so the last pose is exact. For a
            // one-second clip, a sum of 0.999995 already counts as the end.
            if (time_ >= length - kEndTolerance) {
                Sample(*c, length);
                playing_ = nullptr;
            } else {
                Sample(*c, time_);
            }
            break;
    }
}

void Animation::Sample(const AnimationClip& c, float t) const {
    for (const AnimationCurve3& curve : c.curves)
        ApplyTweenValue(transform(), curve.path, curve.property, curve.Evaluate(t));
}

}  // namespace platform
