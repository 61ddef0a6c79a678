// The rules of the game that several subsystems read off the saved progress and the view
// settings: which play mode the next game has and whether a career level is a terrace level.
#pragma once

#include <cmath>

#include "persistence/GameType.h"

namespace GameRules {

/// The build index of the fixed-length terrace game under multiplayer rules.
inline constexpr int kTerraceGameScene = 3;

/// `SaveState::gameModeSelected` 1 is a multiplayer match.
constexpr bool IsMultiplayer(int gameModeSelected) {
    return gameModeSelected == static_cast<int>(GameType::multiplayer);
}
/// Every other value is a career game: the menus store only 0 and 1, and a record that holds
/// anything else (a damaged disk, zentara-save) must still give a game that can end.
constexpr bool IsCareer(int gameModeSelected) { return !IsMultiplayer(gameModeSelected); }

/// Odd career levels are terrace levels, except in the camera-passthrough views (AR and AV),
/// where every level is an arena level.
constexpr bool IsTerraceLevel(int gameModeSelected, int playerLevel, bool passthroughView) {
    return IsCareer(gameModeSelected) && playerLevel % 2 != 0 && !passthroughView;
}

/// An armour stat (`SaveState::health`, `SaveState::damage`) as a game can use it. A stored value
/// that is not a positive finite number (NaN, infinite, zero or less: a damaged or edited
/// record) would give bullets that never kill or a health bar that cannot fall, so the value of
/// a new record stands in for it.
inline float ArmourStat(float stored, float newRecordValue) {
    return std::isfinite(stored) && stored > 0 ? stored : newRecordValue;
}

}  // namespace GameRules
