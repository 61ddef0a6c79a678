// analytics.php: events with their time, per-player counts, and the table-name check.
#include "ServerFixture.h"

namespace servertest {
namespace {

using AnalyticsTest = ServerFixture;

// Posts analytics events to a test server and reads the database back, checking that an accepted
// event leaves one row in analytics_events and raises its player's count in analytics_players, and
// that a refused one leaves neither. EventForm fills in a complete form, using the id as the user
// name too, so a test can spoil a single field. The tests take the backend as a parameter and run
// once for each backend named by the macro at the end.
Fields EventForm(std::string events, std::string players, std::string id, std::string event) {
    return {{"_tablename", events}, {"_tablename2", players}, {"_playerid", id}, {"_username", id}, {"_event", event}};
}

TEST_P(AnalyticsTest, StoresEachEventWithItsTimeAndCountsThePlayer) {
    // The times taken before and after the requests enclose each logged_ms. Both ends count as
    // inside, since a request can finish within the same millisecond. This needs the server and
    // the test to read the same clock.
    int64_t before = NowMs();
    for (const char* event : {"Android_New_User", "Career_Play", "Career_Win"}) {
        auto reply = LogEvent("K3Y9ZQ2M4N7P", event);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "ok");
    }
    int64_t after = NowMs();
    EXPECT_EQ(db_->Query("SELECT events_table, players_table, playerid, username, event FROM analytics_events ORDER BY id"),
              (std::vector<Row>{{"Zentara", "ZentaraPlayers", "K3Y9ZQ2M4N7P", "K3Y9ZQ2M4N7P", "Android_New_User"},
                                {"Zentara", "ZentaraPlayers", "K3Y9ZQ2M4N7P", "K3Y9ZQ2M4N7P", "Career_Play"},
                                {"Zentara", "ZentaraPlayers", "K3Y9ZQ2M4N7P", "K3Y9ZQ2M4N7P", "Career_Win"}}));
    for (const Row& row : db_->Query("SELECT logged_ms FROM analytics_events")) {
        EXPECT_GE(std::stoll(row[0]), before);
        EXPECT_LE(std::stoll(row[0]), after);
    }
    // Three events make one player row with a count of 3, not three rows.
    auto player = db_->Query("SELECT players_table, playerid, event_count, first_seen_ms, last_seen_ms FROM analytics_players");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ((Row{player[0][0], player[0][1], player[0][2]}), (Row{"ZentaraPlayers", "K3Y9ZQ2M4N7P", "3"}));
    // The first and last times seen must equal the earliest and latest event times exactly, so a
    // player's row has to take the event's own timestamp and not a second reading of the clock.
    EXPECT_EQ(player[0][3], db_->Scalar("SELECT min(logged_ms) FROM analytics_events"));
    EXPECT_EQ(player[0][4], db_->Scalar("SELECT max(logged_ms) FROM analytics_events"));
}

// The count goes by player, not by event name: PLAYERONE000 sends T2 and T5 and gets 2, while the
// T2 of PLAYERTWO000 counts only for that player.
TEST_P(AnalyticsTest, PlayersAreCountedApart) {
    LogEvent("PLAYERONE000", "T2");
    LogEvent("PLAYERTWO000", "T2");
    LogEvent("PLAYERONE000", "T5");
    EXPECT_EQ(db_->Query("SELECT playerid, event_count FROM analytics_players ORDER BY playerid"),
              (std::vector<Row>{{"PLAYERONE000", "2"}, {"PLAYERTWO000", "1"}}));
}

// A form the server must refuse; the text in what names the case when an expectation fails.
struct BadForm {
    const char* what;
    Fields form;
};

TEST_P(AnalyticsTest, RefusesUnknownTablesAndBadFieldsWith400) {
    // The bytes C0 AF in the last case are an overlong encoding of a slash, which UTF-8 forbids,
    // so the check has to look deeper than lead and continuation bytes.
    const std::vector<BadForm> cases = {
        {"unknown events table", EventForm("Zentarax", "ZentaraPlayers", "P1", "T2")},
        {"unknown players table", EventForm("Zentara", "Players", "P1", "T2")},
        {"tables of two apps crossed", EventForm("Zentara", "GrimbalPlayers", "P1", "T2")},
        {"table name with SQL", EventForm("Zentara; DROP TABLE players; --", "ZentaraPlayers", "P1", "T2")},
        {"table name with a quote", EventForm("Zentara'", "ZentaraPlayers", "P1", "T2")},
        {"no table names", {{"_playerid", "P1"}, {"_username", "P1"}, {"_event", "T2"}}},
        {"no player id", {{"_tablename", "Zentara"}, {"_tablename2", "ZentaraPlayers"}, {"_event", "T2"}}},
        {"no event", {{"_tablename", "Zentara"}, {"_tablename2", "ZentaraPlayers"}, {"_playerid", "P1"}}},
        {"event not UTF-8", EventForm("Zentara", "ZentaraPlayers", "P1", "T\xC0\xAF")},
    };
    for (const BadForm& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Post(kAnalytics, c.form).status, 400);
    }
    // Sent as a raw body so that the broken escape arrives as written: G is not a hex digit, so
    // %G1 stands for no byte.
    EXPECT_EQ(PostRaw(kAnalytics, "_tablename=Zentara&_tablename2=ZentaraPlayers&_playerid=P1&_username=P1&_event=%G1").status, 400);
    // Checked after all the refusals together: a form with good table names but a bad event must
    // not have created or counted the player P1 either.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM analytics_events"), "0");
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM analytics_players"), "0");
}

TEST_P(AnalyticsTest, AcceptsTheConfiguredApplicationsOnly) {
    // The configured list replaces the default one, so Zentara is now refused. FyrlonUsers shows
    // that the players table comes from the configured pair and is not built from the events name.
    StartServer([](auto& config) { config.apps = {{"Grimbal", "GrimbalPlayers"}, {"Fyrlon", "FyrlonUsers"}}; });
    EXPECT_EQ(Post(kAnalytics, EventForm("Zentara", "ZentaraPlayers", "P1", "T2")).status, 400);
    EXPECT_EQ(Post(kAnalytics, EventForm("Grimbal", "GrimbalPlayers", "P1", "T2")).body, "ok");
    EXPECT_EQ(Post(kAnalytics, EventForm("Fyrlon", "FyrlonUsers", "P1", "T5")).body, "ok");
    EXPECT_EQ(db_->Query("SELECT events_table, players_table, event FROM analytics_events ORDER BY id"),
              (std::vector<Row>{{"Grimbal", "GrimbalPlayers", "T2"}, {"Fyrlon", "FyrlonUsers", "T5"}}));
    // The same id, P1, is used in both applications. Each players table has its own row with a
    // count of 1, where a count kept by id alone would give a single row with 2.
    EXPECT_EQ(db_->Query("SELECT players_table, event_count FROM analytics_players ORDER BY players_table"),
              (std::vector<Row>{{"FyrlonUsers", "1"}, {"GrimbalPlayers", "1"}}));
}

// A TEST_P suite has no tests to run until it is instantiated with its parameters.
ZENTARA_ON_BOTH_BACKENDS(AnalyticsTest);

}  // namespace
}  // namespace servertest
