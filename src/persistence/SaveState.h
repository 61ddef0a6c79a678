// The progress record, stored encrypted under "system". Other components change its fields on
// SaveManager::instance->state and commit with UpdateState().
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/codec/RecordFields.h"

class SaveState {
public:
    static constexpr std::string_view xmlRoot = "SaveState";

    int appOpen = 0;                 // stored with the record; the game never changes it
    std::string playerID;            // id on the game server
    std::string userName;
    std::string country;
    int flagIndex = -1;              // position in the flag list; -1 while none is chosen
    int playerLevel = 1;             // career level
    int tokens = 0;
    int multiWins = 0;
    int gameModeSelected = 0;        // GameType of the next game: 0 career, 1 multiplayer
    bool showTutorial = true;
    bool gyroMode = false;           // camera follows the gyroscope instead of touch drags
    int armorSelected = 0;
    float health = 1000;             // full health of the selected armour
    float damage = 10;               // damage of one bullet of the selected armour
    std::vector<bool> unlockedArmors{true, false, false, false, false};
    std::string oppName;             // the current multiplayer opponent
    int oppCountry = 0;              // the opponent's flag index

    bool operator==(const SaveState&) const = default;

    static constexpr auto Fields() {
        using platform::Field;
        using S = SaveState;
        return std::tuple{Field("appOpen", &S::appOpen),
                          Field("playerID", &S::playerID),
                          Field("userName", &S::userName),
                          Field("country", &S::country),
                          Field("flagIndex", &S::flagIndex),
                          Field("playerLevel", &S::playerLevel),
                          Field("tokens", &S::tokens),
                          Field("multiWins", &S::multiWins),
                          Field("gameModeSelected", &S::gameModeSelected),
                          Field("showTutorial", &S::showTutorial),
                          Field("gyroMode", &S::gyroMode),
                          Field("armorSelected", &S::armorSelected),
                          Field("health", &S::health),
                          Field("damage", &S::damage),
                          Field("unlockedArmors", &S::unlockedArmors),
                          Field("oppName", &S::oppName),
                          Field("oppCountry", &S::oppCountry)};
    }
};
