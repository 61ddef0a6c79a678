// The play-mode menu of the home scene: career, multiplayer, time attack and survival, the career
// objectives and the multiplayer panel. When its scene starts it puts the game clock back to
// normal speed, labels the locked modes with their unlock level, and two frames later applies the
// saved view mode again through the mode selector.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class SaveManager;

class MenuManager : public platform::Component {
public:
    static inline platform::Ref<MenuManager> instance;

    platform::Ref<platform::GameObject> playModesPanel;
    platform::Ref<platform::GameObject> objectivesPanel;
    platform::Ref<platform::GameObject> multiMainPanel;
    platform::Ref<platform::GameObject> betGo;    // the stages of the multiplayer panel;
    platform::Ref<platform::GameObject> connGo;   // only the first is ever shown here
    platform::Ref<platform::GameObject> matchGo;
    platform::Ref<platform::Text> survivalTagText;
    platform::Ref<platform::Text> timeAttackTagText;
    /// This menu's own numbers: 0 career, 1 multiplayer, 2 time attack, 3 survival.
    int playMode = 0;

    void Awake() override { instance = this; }
    void Start() override { StartRoutine(StartCo()); }

    void OnClickCareer();
    void OnClickMultiplayer();
    void OnClickTimeAttack();
    void OnClickSurvival();
    /// Opens the panel of the chosen mode; time attack and survival open nothing.
    void OnClickPlay();
    /// Back from the multiplayer panel to the modes, with career saved as the next game.
    void OnClickMultiBack();

private:
    platform::Routine StartCo();
    void ApplySavedViewMode();

    int playerLevel = 0;
    platform::Ref<SaveManager> saveManager;
};
