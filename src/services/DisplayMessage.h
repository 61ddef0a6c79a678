// Toasts: a short line of text on a small panel for a few seconds of real time. Messages do not
// queue; a newer one replaces the text, and the earliest one still running hides the panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class DisplayMessage : public platform::Component {
public:
    static inline platform::Ref<DisplayMessage> instance;

    platform::Ref<platform::GameObject> infoGo;  // the panel
    platform::Ref<platform::Text> infoTxt;       // the text on it

    void Awake() override { instance = this; }
    /// Lines for the player as the panel starts (the scene hands it the save's notices, such as a
    /// damaged record restored from an earlier version).
    std::function<std::vector<std::string>()> noticesAtStart;

    /// Hides the panel, then shows the notices at start.
    void Start() override;

    /// Shows `s` for 3 seconds, or for `time` seconds, of real time.
    void ShowMsg(const std::string& s);
    void ShowMsg(const std::string& s, float time);

    platform::Routine Display(std::string s);
    platform::Routine Display(std::string s, float t);
};
