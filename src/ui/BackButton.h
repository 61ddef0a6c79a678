// The back key (Escape) one level up: from a game scene to the home scene, from the home scene
// out of the app. Leaving the app during a chosen multiplayer game abandons it. Persistent.
#pragma once

#include "platform/scene/Component.h"

class BackButton : public platform::Component {
public:
    static inline platform::Ref<BackButton> instance;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
};
