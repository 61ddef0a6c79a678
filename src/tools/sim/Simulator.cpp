/*
 * Plays games one after another without a screen and condenses them into a table row per level.
 * Play clears the engine and the preferences, builds a session, and steps it in fixed frames until
 * a result appears or the time limit is reached. PlayLevel calls it for each run, counts the
 * outcomes and takes medians over the decided games. Frame counts and wall time add up over the
 * simulator's whole life, so the caller can print an overall rate.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessApp.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"

using namespace platform;

namespace zentara::sim {
namespace {

// Game time per frame, whatever the real time spent: the default limit of 600 game seconds is
// 30000 frames.
constexpr double kFrameSeconds = 1.0 / 50.0;

// Takes its own copy because it sorts. An even count averages the middle two: 10, 20, 40, 80 gives
// 30. No values gives 0, which is what a level with only undecided games shows.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Simulator::Simulator(SimOptions options, const std::string& dataDir) : options_(options) {
    if (auto error = PlayerPrefs::Open(dataDir)) Log::Error(*error);
}

Simulator::~Simulator() {
    Engine::Shutdown();
    PlayerPrefs::Close();
}

// Decided before a session exists, from the options rather than the save.
bool Simulator::IsTerraceLevel(int level) const {
    return GameRules::IsTerraceLevel(options_.mode, level, FlagsOf(options_.view).arModeOn);
}

RunOutcome Simulator::Play(int level, int run, AutoplayPlayer player) {
    RunOutcome outcome;
    Engine::Shutdown();  // a fresh start: no object, routine or clock of the last game
    PlayerPrefs::DeleteAll();
    GameSetup setup;
    setup.level = level;
    setup.mode = options_.mode;
    setup.view = options_.view;
    // Seed 1, level 3, run 7 gives 1 + 3000 + 7 = 3008. The player is left out on purpose of
    // comparison: each one meets the same seeds.
    setup.seed = options_.seed + static_cast<std::uint64_t>(level) * 1000 + static_cast<std::uint64_t>(run);
    setup.autoplay = true;
    setup.player = player;
    GameSession session(setup);
    if (options_.health > 0) {
        // Written after the session is built, which is when the save manager is used, and before
        // the first frame is played. A health of 0 skips this and keeps the starting armour.
        SaveManager::instance->state.health = options_.health;
        SaveManager::instance->UpdateState();
    }
    HeadlessApp app(kFrameSeconds);
    const long limit = static_cast<long>(options_.maxSeconds / kFrameSeconds);
    const auto start = std::chrono::steady_clock::now();
    while (session.results().empty() && outcome.frames < limit) {
        session.BeforeFrame(static_cast<float>(kFrameSeconds));
        app.RunFrame();
        session.AfterFrame();
        ++outcome.frames;
    }
    frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames_ += outcome.frames;
    outcome.decided = !session.results().empty();
    // Left at its default when the limit was reached first, so check decided before reading
    // result.
    if (outcome.decided) outcome.result = session.results().front();
    return outcome;
}

LevelRow Simulator::PlayLevel(int level, AutoplayPlayer player, const std::function<void()>& afterRun) {
    LevelRow row;
    row.player = player;
    row.level = level;
    row.terrace = IsTerraceLevel(level);
    std::vector<double> seconds, damage, score;
    for (int run = 0; run < options_.runs; ++run) {
        const RunOutcome o = Play(level, run, player);
        ++row.runs;
        // Called for undecided games as well, and after Play has added its frames, so the callback
        // sees totals that include this game.
        if (afterRun) afterRun();
        if (options_.verbose)
            std::printf("  level %d run %d: %s after %.1f s, damage %.0f, score %d\n", level, run,
                        !o.decided ? "undecided" : o.result.win ? "won" : "lost", o.result.seconds, o.result.damageTaken,
                        o.result.score);
        // An undecided game counts in runs but not in the medians: with 10 runs and 2 undecided,
        // wins are shown out of 10 and the medians come from 8.
        if (!o.decided) {
            ++row.undecided;
            continue;
        }
        if (o.result.win) ++row.wins;
        seconds.push_back(o.result.seconds);
        damage.push_back(o.result.damageTaken);
        score.push_back(o.result.score);
    }
    row.medianSeconds = Median(seconds);
    row.medianDamage = Median(damage);
    row.medianScore = Median(score);
    return row;
}

std::string TableTitle(AutoplayPlayer player) { return "player: " + std::string(AutoplayPlayerName(player)); }

std::string TableHeader() { return "level  kind     wins/runs  median s  median damage  median score"; }

std::string TableLine(const LevelRow& row) {
    char line[160];
    // The field widths match the column titles in TableHeader; change both together.
    std::snprintf(line, sizeof line, "%5d  %-7s  %4d/%-4d  %8.1f  %13.0f  %12.0f", row.level, row.terrace ? "terrace" : "arena",
                  row.wins, row.runs, row.medianSeconds, row.medianDamage, row.medianScore);
    std::string text = line;
    if (row.undecided) text += "  (" + std::to_string(row.undecided) + " undecided)";
    return text;
}

}  // namespace zentara::sim
