/*
 * Passes argument lists to ParseSimOptions and checks either the options it fills in or the error
 * text it returns. Accepted input is checked through ok() first, so a failed parse prints its
 * error before the options are read. Refused input runs from tables that pair arguments with a
 * part of the message. The first case for a flag often holds the longer wording, while later ones
 * need only the flag's name.
 */
#include <gmock/gmock.h>

#include "tools/sim/SimOptions.h"

using zentara::sim::ParseSimOptions;

TEST(SimOptions, FlagsAreRead) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign. The
    // level and seed are the largest their types hold, 2^31-1 and 2^64-1, so the limits themselves
    // must be accepted.
    auto parsed = ParseSimOptions({"--levels", "2-2147483647", "--runs=3", "--seed", "18446744073709551615", "--health",
                                   "250.5", "--max-seconds", "90", "--mode", "multiplayer"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.firstLevel, 2);
    EXPECT_EQ(parsed.options.lastLevel, 2147483647);
    EXPECT_EQ(parsed.options.runs, 3);
    EXPECT_EQ(parsed.options.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(parsed.options.health, 250.5f);
    EXPECT_DOUBLE_EQ(parsed.options.maxSeconds, 90);
    EXPECT_EQ(parsed.options.mode, 1);
}

// The oversized values are chosen so that cutting them would give something valid: 4294967297 is
// 2^32+1 and would become 1 run in 32 bits, and 18446744073709551616 is 2^64 and would become seed
// 0.
TEST(SimOptions, NumbersOutsideTheirRangeAreRefusedRatherThanCut) {
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"--levels", "2-99999999999"}, "--levels needs A-B with 1 <= A <= B <= 2147483647"},
        {{"--levels", "0-3"}, "--levels"},
        {{"--levels", "5-3"}, "--levels"},
        {{"--runs", "0"}, "--runs needs a whole number from 1 to 2147483647"},
        {{"--runs", "4294967297"}, "--runs"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to"},
        {{"--seed", "-1"}, "--seed"},
        {{"--health", "nan"}, "--health needs a number above 0"},
        {{"--health", "inf"}, "--health"},
        {{"--health", "1e30"}, "--health"},
        {{"--health", "0"}, "--health"},
        {{"--max-seconds", "1e300"}, "--max-seconds needs a number above 0 and up to 1e7"},
        {{"--max-seconds", "-inf"}, "--max-seconds"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseSimOptions(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args[0] << " " << c.args[1];
        EXPECT_THAT(parsed.error, testing::HasSubstr(c.errorPart)) << c.args[1];
    }
}

// The vectors are compared in order: "both" gives human before perfect, while a list keeps the
// order it was typed in. No arguments at all means perfect alone.
TEST(SimOptions, PlayersAreOneTwoOrBothAndTheFilesAreNamed) {
    using zentara::AutoplayPlayer;
    struct Case {
        std::vector<std::string> args;
        std::vector<AutoplayPlayer> players;
    } cases[] = {
        {{}, {AutoplayPlayer::perfect}},
        {{"--player", "human"}, {AutoplayPlayer::human}},
        {{"--player=perfect"}, {AutoplayPlayer::perfect}},
        {{"--player", "both"}, {AutoplayPlayer::human, AutoplayPlayer::perfect}},
        {{"--player", "perfect,human"}, {AutoplayPlayer::perfect, AutoplayPlayer::human}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseSimOptions(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The default case has no arguments, and back() on an empty vector is undefined, hence the
        // check.
        EXPECT_EQ(parsed.options.players, c.players) << (c.args.empty() ? "default" : c.args.back());
    }
    auto files = ParseSimOptions({"--plot", "out/balance.svg", "--csv=balance.csv"});
    ASSERT_TRUE(files.ok()) << files.error;
    EXPECT_EQ(files.options.plotPath, "out/balance.svg");
    EXPECT_EQ(files.options.csvPath, "balance.csv");
}

// A flag with nothing after it reports a missing value, while an empty value gets the flag's own
// message. "human," is refused although its first name is good.
TEST(SimOptions, UnknownOrRepeatedPlayersAndEmptyFileNamesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"--player", "robot"}, "--player is perfect, human, both or a list"},
        {{"--player", "human,human"}, "--player"},
        {{"--player", "human,"}, "--player"},
        {{"--player", ""}, "--player"},
        {{"--player"}, "--player needs a value"},
        {{"--plot", ""}, "--plot needs a file name"},
        {{"--csv="}, "--csv needs a file name"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseSimOptions(c.args);
        // Only the first argument is printed, because some cases have just one.
        EXPECT_FALSE(parsed.ok()) << c.args[0];
        EXPECT_THAT(parsed.error, testing::HasSubstr(c.errorPart)) << c.args[0];
    }
}
