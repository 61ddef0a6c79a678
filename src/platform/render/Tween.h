// The properties an Animator state or an Animation clip can drive, and how a value reaches them.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

class Transform;

enum class TweenProperty { LocalPosition, LocalEulerAngles, LocalScale, Color };

/// One property of the object at `path` (relative to the animated object, "" itself) moving
/// from `from` to `to` over a state (colours use fromColor/toColor).
struct Tween {
    std::string path;
    TweenProperty property = TweenProperty::LocalPosition;
    Vector3 from, to;
    Color fromColor = Color::white(), toColor = Color::white();
};

/// Writes a vector value to the property of the object at `path` under root (missing paths are skipped).
void ApplyTweenValue(Transform& root, const std::string& path, TweenProperty property, Vector3 value);
/// Colours go to the first SpriteRenderer's colour, else the first Renderer's "_Color".
void ApplyTweenColor(Transform& root, const std::string& path, Color value);

}  // namespace platform
