// The game's scenes by build index, and the objects every scene carries.
#pragma once

#include "persistence/GameRules.h"

namespace zentara::Scenes {

inline constexpr int kViewSelection = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kGame = 2;
inline constexpr const char* kViewSelectionName = "0_ViewSelection";
/// The fixed terrace game under multiplayer rules: the game scene, which the controller tells apart.
inline constexpr int kTerraceGame = GameRules::kTerraceGameScene;
inline constexpr const char* kMainMenuName = "1_MainMenu";
inline constexpr const char* kGameName = "2_Game";
inline constexpr const char* kTerraceGameName = "3_Terrace";

/// Registers every scene of this build with the scene manager (safe to call again).
void RegisterAll();

/// The managers that live for the whole run: save stores, analytics, ads, the back key, the
/// drift meter. Every
/// scene builds them; their singleton rule keeps the first and destroys later copies.
void BuildPersistentManagers();
/// The toast of a progress write that did not land (the full or read-only data directory).
inline constexpr const char* kProgressNotSaved = "Progress Could Not Be Saved";
/// Makes the joystick setup wizard loadable from its resource path (safe to call again).
void RegisterJoystickSetup();
void BuildViewSelection();
void BuildMainMenu();
void BuildGame();

}  // namespace zentara::Scenes
