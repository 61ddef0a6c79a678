// The home panel of the screen-space menu: progress, the armour carousel, and the buttons to a
// career game, the lobby, the settings, view selection and the store pages. Its logic runs each
// time the panel is shown.
#pragma once

#include "ui/menus/ArmourCarousel.h"

class NHomeManager : public ArmourCarousel {
public:
    platform::Ref<platform::Text> careerLevText;

    void OnEnable() override { ShowProgress(*careerLevText); }

    /// Saves career as the next game and loads the game scene at once, without a fade.
    void OnClickCareer();
    /// Saves multiplayer as the next game and opens the lobby.
    void OnClickMultiplayer();
    void OnClickSettings();
    /// Loads view selection at once, without a fade.
    void OnClickViewSelection();
    void OnClickMoreGames();
    void OnClickKavrik();
    void OnClickSolvane();
    void OnClickFyrlon();
};
