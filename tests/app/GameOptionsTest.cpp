/*
 * Hands argument lists straight to ParseGameOptions, with no program started, and checks either
 * the options that come back or the text of the error. The accepted values and the refused ones
 * sit in separate tests that meet at the limits, so a changed range has to be changed in both. The
 * last test goes one step further, through SetupFrom, where a stored setting and not an argument
 * decides the result; that setting is shared by the whole process and is reset at the end.
 */
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include "app/GameRun.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

using zentara::GameOptions;
using zentara::ParseGameOptions;
using zentara::ViewChoice;

TEST(GameOptions, NoArgumentsGiveTheDefaults) {
    auto parsed = ParseGameOptions({});
    ASSERT_TRUE(parsed.ok());
    const GameOptions& o = parsed.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.autoplay);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.scene, 0);
    // Scene starts at a plain 0, but these five must test false until their flag is given.
    EXPECT_FALSE(o.level || o.mode || o.view || o.seed || o.frames);
}

TEST(GameOptions, EveryFlagIsRead) {
    // Both spellings are read: a value as the next argument, and "--scene=1" joined by an equals
    // sign. The seed is 2^64 - 1, which a parse through a signed 64-bit number could not hold.
    auto parsed = ParseGameOptions({"--headless", "--level", "7", "--mode", "multiplayer", "--view", "av",
                                    "--scene=1", "--seed", "18446744073709551615", "--autoplay", "--frames",
                                    "300"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const GameOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.view, ViewChoice::av);
    EXPECT_EQ(o.scene, 1);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 300);
}

TEST(GameOptions, CareerModeAndEachViewName) {
    EXPECT_EQ(ParseGameOptions({"--mode", "career"}).options.mode, 0);
    const std::pair<const char*, ViewChoice> views[] = {
        {"normal", ViewChoice::normal}, {"gyro", ViewChoice::gyro}, {"vr", ViewChoice::vr},
        {"ar", ViewChoice::ar},         {"av", ViewChoice::av}};
    for (auto [name, view] : views) EXPECT_EQ(ParseGameOptions({"--view", name}).options.view, view) << name;
}

TEST(GameOptions, HelpIsAFlagAndTheUsageNamesEveryFlag) {
    EXPECT_TRUE(ParseGameOptions({"--help"}).options.help);
    const std::string usage = zentara::GameUsage();
    for (const char* flag : {"--headless", "--data-dir", "--level", "--mode", "--view", "--scene", "--seed",
                             "--autoplay", "--frames", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(GameOptions, TheEndsOfEachRangeAreAccepted) {
    // 2147483647 is 2^31 - 1 and the frame count below is 2^63 - 1. One step outside, levels 0 and
    // 2147483648 are refused in the next test.
    EXPECT_EQ(ParseGameOptions({"--level", "2147483647"}).options.level, 2147483647);
    EXPECT_EQ(ParseGameOptions({"--level", "1"}).options.level, 1);
    EXPECT_EQ(ParseGameOptions({"--scene", "0"}).options.scene, 0);
    EXPECT_EQ(ParseGameOptions({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(ParseGameOptions({"--frames", "9223372036854775807"}).options.frames, 9223372036854775807L);
}

TEST(GameOptions, BadInputIsRefusedWithAClearError) {
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    // Several numbers are picked because they would look valid after wrapping: 4294967298 is 2^32
    // + 2 and would become scene 2, -2147483649 would become level 2147483647, and 2^64 would
    // become seed 0. "3x" must not pass as 3, and a flag without a value takes none after an
    // equals sign.
    const Case cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "--level needs a whole number from 1 to 2147483647, not \"0\""},
        {{"--level", "99999999999"}, "--level needs a whole number from 1 to 2147483647, not \"99999999999\""},
        {{"--level", "2147483648"}, "from 1 to 2147483647"},
        {{"--level", "-2147483649"}, "from 1 to 2147483647"},
        {{"--scene", "4294967298"}, "--scene needs a whole number from 0 to 2147483647"},
        {{"--scene", "-1"}, "from 0 to"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number from 1 to"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--level", "two"}, "\"two\""},
        {{"--level", "3x"}, "\"3x\""},
        {{"--mode", "survival"}, "career or multiplayer"},
        {{"--view", "3d"}, "normal, gyro, vr, ar or av"},
        {{"--frames", "-5"}, "from 1 to"},
        {{"--frames", "0"}, "from 1 to"},
        {{"--seed", "-1"}, "--seed"},
        {{"--scene", ""}, "--scene"},
        {{"--fast"}, "unknown argument \"--fast\""},
        {{"--headless=yes"}, "unknown argument"},
        {{"level", "2"}, "unknown argument \"level\""},
    };
    for (const Case& c : cases) {
        auto parsed = ParseGameOptions(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args[0];
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

// [autoplay] player picks how the game's own --autoplay aims; a wrong value is named and the
// perfect player plays.
TEST(GameOptions, TheAutoplaySettingChoosesThePlayerThatAims) {
    struct Case {
        const char* value;
        zentara::AutoplayPlayer player;
        bool warned;
    } cases[] = {{"perfect", zentara::AutoplayPlayer::perfect, false},
                 {"human", zentara::AutoplayPlayer::human, false},
                 {"sniper", zentara::AutoplayPlayer::perfect, true}};
    for (const Case& c : cases) {
        platform::Settings::SetString("autoplay.player", c.value);
        // The capture starts before SetupFrom runs, since the warning is logged while the setting
        // is read.
        platform::LogCapture log;
        EXPECT_EQ(zentara::SetupFrom(ParseGameOptions({"--autoplay"}).options).player, c.player) << c.value;
        // Checked both ways: the warning must appear for "sniper" and must be absent for the two
        // valid names.
        EXPECT_EQ(log.text().find("autoplay.player is perfect or human, not \"sniper\"") != std::string::npos, c.warned);
    }
    // Each case overwrites the same key, so one reset after the loop is enough; without it
    // "sniper" would stay set for later tests in this process.
    platform::Settings::Reset();
}
