// What the ads look like on this platform: a full-screen panel over everything, with a Close
// button that wakes up once the ad may be closed, and a strip at the bottom for the banner.
// Both are ordinary UI objects, kept across scene loads, so every backend sees them.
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

    /// Puts a panel up. The Close button becomes interactable `closableAfter` real seconds from
    /// now and calls onClose; a press on the ad itself calls onClick.
    static AdPanel& Open(const std::string& title, double closableAfter, std::function<void()> onClose,
                         std::function<void()> onClick);
    /// Shows the banner strip at the bottom of the screen (one for the run); a press calls onClick.
    static void ShowBanner(const std::string& title, std::function<void()> onClick);

    Ref<Button> closeButton;
    Ref<Button> adButton;
    Ref<Text> countdown;
    double closableAt = 0;  // realtimeSinceStartup

    void Update() override;
    /// Takes the panel down (at the end of the frame).
    void Dismiss();
};

}  // namespace platform
