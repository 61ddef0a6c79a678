// Keeps a screen's controls clear of the ad banner at the foot of the screen. The banner has a
// scale of its own, so on screens narrower than the layout's 16:9 it grows into the corners
// where the footer controls sit: they are lifted above it, and the body above them lifted in
// turn (and shrunk about its pivot should it no longer fit under the ceiling). Followed every
// frame, since the banner comes and goes and the window may change size.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace Quorin::UI {

class BannerClearance : public platform::Component {
public:
    /// The banner's root object (found by name; none shown: nothing moves).
    std::string bannerName;
    /// Controls at the foot of the screen, anchored to its bottom.
    std::vector<platform::Ref<platform::RectTransform>> footer;
    /// The rest of the screen's lower part, anchored to its bottom, kept above footer and banner.
    std::vector<platform::Ref<platform::RectTransform>> body;
    /// What the body must stay under (the top bar).
    std::vector<platform::Ref<platform::RectTransform>> ceiling;
    /// Canvas units between the banner, the footer and the body.
    float gap = 16;

    void Start() override;
    void LateUpdate() override;

    /// The banner's rectangle in this object's canvas units; empty when it is not shown.
    platform::Rect BannerRect() const;

private:
    struct Placed {
        platform::Ref<platform::RectTransform> rect;
        platform::Vector2 position;
        platform::Vector3 scale;
    };
    void Arrange(const platform::Rect& banner);
    static std::vector<Placed> Remember(const std::vector<platform::Ref<platform::RectTransform>>& rects);

    std::vector<Placed> footer_, body_;
    platform::Rect arrangedFor_{-1, -1, -1, -1};
    platform::Vector2 canvasSize_;
};

}  // namespace Quorin::UI
