/*
 * Pins down the rules that pick how a game is played from its mode, level and view, and the check
 * that replaces unusable armour values. The functions take plain values, so no scene is needed and
 * extreme integers and floats can be passed directly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "persistence/GameRules.h"

TEST(GameRules, OddCareerLevelsOutsideThePassthroughViewsAreTerraceLevels) {
    // Level -1 counts as odd here; in C++ -1 % 2 is -1, so a test for a remainder of 1 would miss
    // it.
    struct Case {
        int mode, level;
        bool passthrough, terrace;
    } cases[] = {
        {0, 1, false, true},  {0, 2, false, false}, {0, 45, false, true}, {0, 1, true, false},
        {0, 3, true, false},  {1, 1, false, false}, {1, 2, false, false}, {0, 2147483647, false, true},
        {0, -1, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameRules::IsTerraceLevel(c.mode, c.level, c.passthrough), c.terrace)
            << "mode " << c.mode << " level " << c.level << (c.passthrough ? " passthrough" : "");
}

TEST(GameRules, ModeOneIsMultiplayerAndEveryOtherModeCareer) {
    EXPECT_TRUE(GameRules::IsMultiplayer(1));
    EXPECT_FALSE(GameRules::IsCareer(1));
    // -2147483647 - 1 spells the smallest int, whose digits alone do not fit an int.
    for (int mode : {0, 2, 3, 7, -1, -2147483647 - 1, 2147483647}) {
        EXPECT_TRUE(GameRules::IsCareer(mode)) << mode;
        EXPECT_FALSE(GameRules::IsMultiplayer(mode)) << mode;
    }
    EXPECT_TRUE(GameRules::IsTerraceLevel(7, 3, false)) << "an unknown mode plays the career rules";
    EXPECT_EQ(GameRules::kTerraceGameScene, 3);
}

TEST(GameRules, ArmourStatsThatAreNotPositiveFiniteNumbersGiveWayToTheNewRecordsValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -0.0f, -5.0f, nan, inf, -inf}) EXPECT_EQ(GameRules::ArmourStat(bad, 10), 10) << bad;
    for (float good : {0.1f, 10.0f, 1e30f}) EXPECT_EQ(GameRules::ArmourStat(good, 10), good);
}
