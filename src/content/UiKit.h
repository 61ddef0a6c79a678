// Small helpers for laying out the scenes' UI on a 1920 × 1080 reference canvas.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zentara::Ui {

/// Where a rectangle sits: anchors and pivot as fractions of the parent, position and size in
/// canvas units.
struct Box {
    platform::Vector2 anchor{0.5f, 0.5f};
    platform::Vector2 position{};
    platform::Vector2 size{100, 100};
    platform::Vector2 pivot{0.5f, 0.5f};
};
/// A box stretched over the whole parent.
inline constexpr platform::Vector2 kStretch{-1, -1};

/// A screen-space canvas scaled from 1920 × 1080 so that the whole 1920 × 1080 layout fits the
/// screen: by height on screens at least as wide as 16:9, by width on narrower ones.
platform::GameObject* Canvas(const std::string& name, int sortingOrder);
/// An empty rectangle (a panel or group); anchor kStretch fills the parent.
platform::GameObject* Rect(const std::string& name, platform::GameObject& parent, Box box);
platform::Text* Label(const std::string& name, platform::GameObject& parent, Box box, const std::string& text,
                      int fontSize, platform::Color color,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
platform::Image* Picture(const std::string& name, platform::GameObject& parent, Box box, platform::Color color,
                         std::shared_ptr<platform::Sprite> sprite = nullptr);

}  // namespace zentara::Ui
