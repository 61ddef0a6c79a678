// Sharing a screenshot of the current screen with a challenge text through the share sheet:
// the share button starts TakeCSSAndShare, which reads the drawn frame at the end of a frame,
// writes it as "sharedimg.png" in the app's cache directory and shares it with the text.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class NativeShareManager : public platform::Component {
public:
    /// The share manager of the running scene; the newest one takes the slot.
    static inline platform::Ref<NativeShareManager> instance;

    NativeShareManager();

    const std::string canYouBeatMeString = "Can you Beat Me in this Game? I have reached Level ";
    const std::string challengeString = "Experience Gyro Control, VR, AR, AV, Multiplayer In This Amazing Game!";
    const std::string downloadString = "Download All In One Game 'VR AR Zentara' Now!";
    const std::string appStoreString;   // "Appstore: " + the game's iOS store page (setting pages.appStorePage)
    const std::string playStoreString;  // "GooglePlay: " + its Android store page (setting pages.playStorePage)

    void Awake() override { instance = this; }

    /// Bound to the share button: starts TakeCSSAndShare.
    void ShareCurrentScreenshot();
    /// Screenshot, then the share sheet with the picture, the subject and the text; logs "Share".
    platform::Routine TakeCSSAndShare();
    /// The seven lines of the text shared at this career level, each ended by a line break.
    std::string ShareText(int playerLevel) const;
};
