// ColorPulse: swings the colour of a sprite or a text on the same object back and forth
// between two colours, on real time, so it goes on while the game is paused.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

class ColorPulse : public platform::Component {
public:
    std::vector<platform::Color> colors;  ///< at least 2: [0] and [1] are the ends of the swing
    float transitionTime = 1;             ///< seconds of one swing; 0 or less: the colour jumps each frame

    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }

private:
    /// LerpToColor1 and LerpToColor0: one swing toward colors[to], then the swing back.
    platform::Routine LerpToColor(std::size_t to);
    void Show(platform::Color c);

    platform::Ref<platform::SpriteRenderer> spriteRenderer;
    platform::Ref<platform::Text> text;
    float timer = 0;
};
