// What the ads look like on this platform: our own house ads. A full-screen panel over
// everything that takes the screen from the game while it is up (ScreenTakeover), with a Close
// button that wakes up once the ad may be closed, and a strip at the bottom for the banner.
// Both show the game's neon promotion art and name, never an ad id. Both are ordinary UI
// objects, kept across scene loads, so every backend sees them.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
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
    /// Shows the banner strip at the bottom of the screen (one for the run); a press calls onClick.
    static void ShowBanner(std::function<void()> onClick);

    Ref<Button> closeButton;
    Ref<Button> adButton;
    Ref<Text> countdown;
    double closableAt = 0;  // realtimeSinceStartup
    bool closesItself = false;

    void Update() override;
    /// Gives the screen back at once and takes the panel down (at the end of the frame).
    void Dismiss();

private:
    std::function<void()> onClose_;
};

}  // namespace platform
