// The home menu of the views that follow the device's orientation (every view but the normal
// touch view): shows either its own world-space menu or the normal one, has its own home and
// lobby panels, takes the armour table from the normal home panel, and fades to view selection
// on the back key.
#pragma once

#include "ui/menus/ArmourCarousel.h"

class NHomeManager;

class XRMenu : public ArmourCarousel {
public:
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::GameObject> xrMenu;      // the menu of the head-tracked views
    platform::Ref<platform::GameObject> normalMenu;  // the screen-space menu
    platform::Ref<platform::GameObject> home;        // this menu's home panel
    platform::Ref<platform::GameObject> preMulti;    // this menu's lobby panel
    platform::Ref<NHomeManager> nHomeManager;        // source of the armour table

    void OnEnable() override;
    void Update() override;

    void OnClickCareer();
    /// Saves multiplayer as the next game and opens this menu's lobby.
    void OnClickMultiplayer();
    /// Back from this menu's lobby to its home panel.
    void OnClickMultiBack();
    void OnClickViewSelection();
    void OnClickMoreGames();
    void OnClickFollow();
    void OnClickRate();
};
