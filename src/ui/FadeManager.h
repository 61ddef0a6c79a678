// The screen fader of a scene: fades a full-screen image from the covering colour to the clear
// one when the scene starts, and back before it loads another scene. Fades run on real time.
// While a fade-out runs the image takes every press, so nothing under it acts on the way out,
// and a second fade-out asked meanwhile is ignored: the first one's scene loads.
#pragma once

#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

class FadeManager : public platform::Component {
public:
    /// The fader of the current scene; each new fader takes the slot.
    static inline platform::Ref<FadeManager> instance;

    platform::Ref<platform::Image> fadeImage;  // covers the screen
    platform::Color startCol;                  // covering: where a fade-in starts, a fade-out ends
    platform::Color endCol;                    // clear: where a fade-in ends, a fade-out starts
    float fadeInDuration = 1;                  // seconds of real time
    float fadeOutduration = 1;

    void Awake() override { instance = this; }
    void Start() override { FadeIn(); }

    /// Fades from the covering colour to the clear one.
    void FadeIn();
    /// Fades to the covering colour, then loads the scene with that build index (or name).
    void FadeOut(int scene);
    void FadeOut(const std::string& scene);
    bool isFadingOut() const { return fadingOut_; }

    /// The three fade routines: they differ only in what they do once the fade is over.
    platform::Routine BeginFade(platform::Color from, platform::Color to, float duration);
    platform::Routine BeginFade(platform::Color from, platform::Color to, float duration, int scene);
    platform::Routine BeginFade(platform::Color from, platform::Color to, float duration, std::string scene);

private:
    /// False when a fade-out runs already; else the image starts taking the presses.
    bool StartFadeOut();
    void EndFadeOut();
    platform::Routine Fade(platform::Color from, platform::Color to, float duration, std::function<void()> finish);

    bool fadingOut_ = false;
    bool imageTookPresses_ = false;  // what the image's raycastTarget was before the fade-out
};
