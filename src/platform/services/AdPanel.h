// What the ads look like on this platform: our own house ads. A full-screen panel over
// everything that takes the screen from the game while it is up (ScreenTakeover): a short video
// drawn in code (the neon grid rushing on, robots flying over it, the game's name growing in, a
// timeline filling), with a Close button that counts down to the moment the ad may be closed.
// And a strip at the bottom for the banner, which advertises the studio's other games in turn
// and opens the store page of the one shown. Neither ever shows an ad id. Both are ordinary UI
// objects, kept across scene loads, so every backend sees them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

class AdPanel : public Component {
public:
    static constexpr const char* kName = "AdPanel";
    static constexpr const char* kBannerName = "AdBanner";

    /// Puts a panel up; it has the screen until it is dismissed. The Close button (and the
    /// back key) becomes usable `closableAfter` real seconds from now and calls onClose; with
    /// `closesItself` the panel calls it by itself then (nobody is there to press it). A press
    /// on the ad itself calls onClick.
    static AdPanel& Open(double closableAfter, bool closesItself, std::function<void()> onClose,
                         std::function<void()> onClick);
    /// Shows the banner strip at the bottom of the screen (one for the run); a press calls
    /// onClick and opens the store page of the game it shows.
    static void ShowBanner(std::function<void()> onClick);
    /// Frames per second of the video's grid loop.
    static constexpr double kVideoFps = 12;

    Ref<Button> closeButton;
    Ref<Button> adButton;
    Ref<Text> countdown;
    double closableAt = 0;  // realtimeSinceStartup
    double openedAt = 0;
    bool closesItself = false;
    // The video's moving parts.
    Ref<Image> art;
    Ref<Image> timeline;  ///< fills from the start to the moment the ad may be closed
    std::vector<Ref<Text>> title;  ///< the game's name (the tube and its haze), growing in
    static constexpr int kTitleSize = 150;
    Ref<Text> tagline;
    std::vector<Ref<Image>> robots;

    void Update() override;
    /// Gives the screen back at once and takes the panel down (at the end of the frame).
    void Dismiss();

private:
    void Animate(double seconds);

    std::function<void()> onClose_;
    std::vector<std::shared_ptr<Sprite>> frames_;
};

}  // namespace platform
