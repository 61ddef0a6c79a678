// The player bullet's hit table: which enemy tags can be hurt and where their health sits.
// Rows are tried in order; an object has one tag, so at most one row applies.
#pragma once

#include <string_view>

#include "gameplay/Damageable.h"
#include "platform/scene/GameObject.h"

struct HitRow {
    std::string_view tag;
    bool onAncestor;  // the health may sit on the tagged object or the nearest ancestor with one
};

inline constexpr HitRow kHitTable[] = {
    {"Vortan", false},      // flying robots
    {"TerraceBot", false},  // terrace enemies
    {"Snake", true},        // snake body parts report to the snake
};

/// The health component a bullet entering `hit` reaches, or nullptr when no row's tag matches.
/// A matching tag without its health component breaks the scene's data and stops the game.
Damageable* FindHitTarget(const platform::GameObject& hit);
