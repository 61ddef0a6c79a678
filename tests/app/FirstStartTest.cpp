// A new player's first start, as one run of the program on a fresh data directory: the profile is
// registered with the embedded game server, the normal view is chosen, career level 1 is won and
// the run ends back home; the next start skips the profile and plays level 2.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "app/ZentaraProcess.h"
#include "persistence/XRSaveManager.h"
#include "support/TempDir.h"

namespace zentara::test {
namespace {

// The rows of one query on the embedded server's database, each as its columns' texts.
std::vector<std::vector<std::string>> Rows(const std::string& database, const std::string& query) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

TEST(FirstStart, RegistersChoosesTheNormalViewWinsLevelOneAndEndsBackHome) {
    zentara::testing::TempDir dir;
    const ProcessRun first = RunZentara("--headless --autoplay --seed 5 --data-dir " + dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    for (const char* line : {"event: Android New User", "event: Normal", "event: Career Play", "event: Career Win"})
        EXPECT_TRUE(Has(first.out, line)) << line << "\n" << first.out;
    EXPECT_NE(first.out.find("result: win level=1 score="), std::string::npos) << first.out;

    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.userName, "Autopilot");
    EXPECT_TRUE(std::regex_match(saved.playerID, std::regex("[A-Z]{2}[0-9]{13}"))) << saved.playerID;
    EXPECT_EQ(saved.playerLevel, 2);
    EXPECT_EQ(saved.tokens, 100);
    EXPECT_FALSE(saved.gyroMode);
    const auto view = StoredRecord<Quorin::XR::SaveManager>(dir.path());
    EXPECT_FALSE(view.vrModeOn || view.arModeOn);

    // The embedded server kept the player and the run's events in the data directory.
    const auto players = Rows(dir / "server.sqlite", "SELECT playerid, username, profileid FROM players");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], (std::vector<std::string>{saved.playerID, "Autopilot", std::to_string(saved.flagIndex)}));
    const auto events = Rows(dir / "server.sqlite", "SELECT event FROM analytics_events WHERE event = 'Career_Win'");
    EXPECT_EQ(events.size(), 1u);

    // A later start has a name: straight to the views, then home and the next level.
    const ProcessRun second = RunZentara("--headless --autoplay --seed 6 --data-dir " + dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_TRUE(Has(second.out, "event: Android Old User")) << second.out;
    EXPECT_NE(second.out.find("result: win level=2 score="), std::string::npos) << second.out;
    EXPECT_EQ(StoredProgress(dir.path()).playerLevel, 3);
    EXPECT_EQ(Rows(dir / "server.sqlite", "SELECT playerid FROM players").size(), 1u);
}

TEST(FirstStart, AHeadTrackedOrCameraViewIsChosenOnTheFirstScreenAndPlayedThrough) {
    struct Case {
        const char* view;
        const char* event;
        bool vr, ar;
    };
    for (const Case& c : {Case{"vr", "VR", true, false}, Case{"av", "AV", true, true}}) {
        SCOPED_TRACE(c.view);
        zentara::testing::TempDir dir;
        const ProcessRun run = RunZentara(std::string("--headless --autoplay --seed 3 --view ") + c.view + " --data-dir " + dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_TRUE(Has(run.out, std::string("event: ") + c.event)) << run.out;  // the camera was asked for and allowed
        EXPECT_NE(run.out.find("result: win level=1 score="), std::string::npos) << run.out;
        const auto view = StoredRecord<Quorin::XR::SaveManager>(dir.path());
        EXPECT_EQ(view.vrModeOn, c.vr);
        EXPECT_EQ(view.arModeOn, c.ar);
        EXPECT_TRUE(StoredProgress(dir.path()).gyroMode);
    }
}

TEST(FirstStart, AMultiplayerMatchFromTheLobbyEndsBackHomeWithOneMoreWin) {
    zentara::testing::TempDir dir;
    const ProcessRun run = RunZentara("--headless --autoplay --mode multiplayer --seed 9 --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "event: Multiplayer Play")) << run.out;
    EXPECT_TRUE(Has(run.out, "event: Milti Win")) << run.out;
    EXPECT_NE(run.out.find("result: win multiplayer score="), std::string::npos) << run.out;
    const SaveState saved = StoredProgress(dir.path());
    EXPECT_EQ(saved.multiWins, 1);
    EXPECT_FALSE(saved.oppName.empty());  // drawn from the server's roster: a lone player has no other
}

TEST(FirstStart, AnUnreachableServerAddressKeepsThePlayerOnTheProfilePanelWithNoEmbeddedServer) {
    zentara::testing::TempDir dir;
    const ProcessRun run =
        RunZentara("--headless --autoplay --frames 2000 --set server.baseUrl=http://127.0.0.1:9 --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 3) << run.err;
    EXPECT_TRUE(Has(run.out, "result: gave up: the game server did not confirm the registration in 3 tries")) << run.out;
    EXPECT_FALSE(Has(run.out, "event: Normal")) << "registration failed: the profile panel stays";
    EXPECT_EQ(StoredProgress(dir.path()).userName, "Autopilot");
    EXPECT_FALSE(std::filesystem::exists(dir / "server.sqlite")) << "no embedded server with an address set";
}

TEST(FirstStart, AnEmbeddedServerThatCannotStartLeavesTheGameRunningOffline) {
    zentara::testing::TempDir dir;
    std::filesystem::create_directories(dir / "server.sqlite");  // a folder where its database would go
    const ProcessRun run = RunZentara("--headless --autoplay --frames 300 --data-dir " + dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("embedded game server did not start"), std::string::npos) << run.err;
    EXPECT_FALSE(Has(run.out, "event: Normal")) << "registration cannot succeed offline";
    EXPECT_EQ(StoredProgress(dir.path()).userName, "Autopilot");
}

}  // namespace
}  // namespace zentara::test
