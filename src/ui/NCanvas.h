// The panel switcher of the home scene: exactly one of home, lobby and settings is shown.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class NCanvas : public platform::Component {
public:
    static inline platform::Ref<NCanvas> instance;

    platform::Ref<platform::GameObject> home;      // the home panel
    platform::Ref<platform::GameObject> preMulti;  // the multiplayer lobby
    platform::Ref<platform::GameObject> settings;  // the settings panel

    void Awake() override { instance = this; }
    /// Every activation opens on the home panel, whatever was shown before.
    void OnEnable() override { ShowHome(); }

    void ShowHome();
    void ShowPreMulti();
    void ShowSettings();
    /// Hides all three panels.
    void DisableAll();
};
