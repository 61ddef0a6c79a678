// getuser.php: who the opponent is, and the exact shape of the reply the game parses.
#include "ServerFixture.h"

#include "Roster.h"

#include <nlohmann/json.hpp>

#include <map>

namespace servertest {
namespace {

using GetUserTest = ServerFixture;
using nlohmann::json;

// The one opponent of a reply; fails the test when the reply is not a one-element array.
json OpponentOf(const std::string& reply) {
    // The last argument turns exceptions off: malformed text gives a discarded value that is not
    // an array, so the check below fails with the reply printed instead of the parser throwing.
    json parsed = json::parse(reply, nullptr, false);
    EXPECT_TRUE(parsed.is_array() && parsed.size() == 1) << reply;
    // The empty object lets callers go on looking up keys after a failed check, where indexing
    // into an empty array would be undefined.
    return parsed.is_array() && !parsed.empty() ? parsed[0] : json::object();
}

void SetLastSeenDaysAgo(TestDatabase& db, const std::string& id, int days) {
    // Widening `days` first keeps the product out of 32-bit arithmetic: 31 days are 2,678,400,000
    // ms, more than an int holds (2,147,483,647).
    int64_t then = NowMs() - int64_t{days} * 24 * 3600 * 1000;
    // Exec returns the error text, so an empty string means success. The id goes into the SQL as
    // it is and must not contain a quote.
    EXPECT_EQ(db.Exec("UPDATE players SET last_seen_ms = " + std::to_string(then) + " WHERE playerid = '" + id + "'"), "");
}

TEST_P(GetUserTest, ALonePlayerMeetsAComputerOpponentInTheGamesFormat) {
    ASSERT_EQ(Register("ME", "Me", "4"), "updatesuccess");
    auto reply = Post(kGetUser, {{"_playerid", "ME"}, {"_username", "Me"}, {"_profileid", "4"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    json opponent = OpponentOf(reply.body);

    std::vector<std::string> keys;  // in the order sent
    // Parsed a second time because plain nlohmann::json sorts its keys by name; ordered_json keeps
    // them as they were sent, which is what the next check compares.
    auto ordered = nlohmann::ordered_json::parse(reply.body);
    for (auto& [key, value] : ordered[0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"playerid", "profileid", "username", "score", "matchtime", "charupindex"}));
    EXPECT_TRUE(opponent["playerid"].is_string());
    EXPECT_NE(opponent["playerid"], "ME");
    for (const char* number : {"profileid", "score", "matchtime", "charupindex"}) EXPECT_TRUE(opponent[number].is_number_integer()) << number;

    bool fromRoster = false;
    // Name and flag must match within the same roster entry; a name from one and a flag from
    // another would not count.
    for (const auto& entry : zentara::server::DefaultRoster())
        fromRoster = fromRoster || (opponent["username"] == entry.name && opponent["profileid"] == entry.flagIndex);
    EXPECT_TRUE(fromRoster) << opponent.dump();
}

TEST_P(GetUserTest, TwoPlayersAlwaysMeetEachOther) {
    ASSERT_EQ(Register("AA", "Ann", "1"), "updatesuccess");
    ASSERT_EQ(Register("BB", "Bob", "2"), "updatesuccess");
    for (int i = 0; i < 10; ++i) {
        // The default roster is still configured here, so this also shows that a registered player
        // is preferred to a computer opponent. Comparing json objects ignores the order of their
        // keys.
        EXPECT_EQ(OpponentOf(AskOpponent("AA")),
                  json({{"playerid", "BB"}, {"profileid", 2}, {"username", "Bob"}, {"score", 0}, {"matchtime", 0}, {"charupindex", 0}}));
        EXPECT_EQ(OpponentOf(AskOpponent("BB"))["username"], "Ann");
    }
}

TEST_P(GetUserTest, OpponentsAreDrawnAtRandomAndNeverTheRequester) {
    for (std::string id : {"P0", "P1", "P2", "P3"}) ASSERT_EQ(Register(id, "name " + id), "updatesuccess");
    // Evenly spread draw keys make every other player equally likely.
    for (int i = 0; i < 4; ++i)
        db_->Exec("UPDATE players SET pick = " + std::to_string(-6000000000000000000LL + i * 3000000000000000000LL) +
                  " WHERE playerid = 'P" + std::to_string(i) + "'");
    std::map<std::string, int> met;
    for (int i = 0; i < 90; ++i) met[OpponentOf(AskOpponent("P2"))["playerid"].get<std::string>()]++;
    EXPECT_EQ(met.count("P2"), 0u);
    EXPECT_EQ(met.size(), 3u) << "every other player should be drawn in 90 tries";
    for (auto& [id, times] : met) EXPECT_TRUE(id == "P0" || id == "P1" || id == "P3") << id;
}

TEST_P(GetUserTest, OnlyPlayersSeenInTheLastThirtyDaysAreDrawn) {
    ASSERT_EQ(Register("ME", "Me"), "updatesuccess");
    ASSERT_EQ(Register("OLD", "Old"), "updatesuccess");
    // 31 and 29 days lie a full day to either side of the limit, so the time the test itself takes
    // cannot tip the result. While OLD is out, ME gets a computer opponent.
    SetLastSeenDaysAgo(*db_, "OLD", 31);
    for (int i = 0; i < 10; ++i) EXPECT_NE(OpponentOf(AskOpponent("ME"))["playerid"], "OLD");
    SetLastSeenDaysAgo(*db_, "OLD", 29);
    EXPECT_EQ(OpponentOf(AskOpponent("ME"))["playerid"], "OLD");
}

int64_t LastSeenMs(TestDatabase& db, const std::string& id) {
    // Scalar hands the value over as text; stoll throws if that text is not a number, which fails
    // the test.
    return std::stoll(db.Scalar("SELECT last_seen_ms FROM players WHERE playerid = '" + id + "'"));
}

TEST_P(GetUserTest, EveryRequestThatNamesAPlayerKeepsThemInThePool) {
    ASSERT_EQ(Register("ME", "Me"), "updatesuccess");
    ASSERT_EQ(Register("DAILY", "Daily"), "updatesuccess");
    // Asks as ME, so checking the pool never refreshes DAILY's own time.
    auto drawnForMe = [&] { return OpponentOf(AskOpponent("ME"))["playerid"]; };

    // Registered a month ago, and nothing since: out of the pool.
    SetLastSeenDaysAgo(*db_, "DAILY", 31);
    for (int i = 0; i < 5; ++i) EXPECT_NE(drawnForMe(), "DAILY");

    // Looking for an opponent brings them back.
    int64_t before = NowMs();
    // The reply is ignored; what counts is that the request names DAILY. `before` was read first,
    // so a time at or after it must come from this request.
    AskOpponent("DAILY");
    EXPECT_GE(LastSeenMs(*db_, "DAILY"), before);
    EXPECT_EQ(drawnForMe(), "DAILY");

    // So does an analytics event under the same id.
    SetLastSeenDaysAgo(*db_, "DAILY", 31);
    before = NowMs();
    // DAILY was made 31 days old again above, so the time left by the opponent request cannot make
    // this part pass.
    ASSERT_EQ(LogEvent("DAILY", "Career_Play").body, "ok");
    EXPECT_GE(LastSeenMs(*db_, "DAILY"), before);
    EXPECT_EQ(drawnForMe(), "DAILY");
}

TEST_P(GetUserTest, ALastSeenTimeMovesOnOnlyOnceItIsAnHourOld) {
    ASSERT_EQ(Register("DAILY", "Daily"), "updatesuccess");
    // 1,800,000 ms back, half of the hour after which a request may renew the time. The update
    // below needs no WHERE because DAILY is the only player.
    int64_t halfAnHourAgo = NowMs() - 30 * 60 * 1000;
    ASSERT_EQ(db_->Exec("UPDATE players SET last_seen_ms = " + std::to_string(halfAnHourAgo)), "");
    AskOpponent("DAILY");
    ASSERT_EQ(LogEvent("DAILY", "T2").body, "ok");
    // Exact equality shows that neither the opponent request nor the event touched the stored
    // time.
    EXPECT_EQ(LastSeenMs(*db_, "DAILY"), halfAnHourAgo) << "a fresh time is left alone: no write for it";
    // Registration always stores the time of the request.
    ASSERT_EQ(Register("DAILY", "Daily"), "updatesuccess");
    EXPECT_GT(LastSeenMs(*db_, "DAILY"), halfAnHourAgo);
}

TEST_P(GetUserTest, AnUnregisteredRequesterIsMatchedToo) {
    ASSERT_EQ(Register("BB", "Bob"), "updatesuccess");
    EXPECT_EQ(OpponentOf(AskOpponent("NEWCOMER"))["playerid"], "BB");
    ASSERT_EQ(LogEvent("NEWCOMER", "T2").body, "ok");
    // The one row is BB; NEWCOMER has been matched and logged without getting a row.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "1") << "asking for an opponent or logging registers nobody";
}

TEST_P(GetUserTest, WithoutARosterALonePlayerGetsNodata) {
    // Starts the server again with an empty roster, which leaves nothing to fall back on when no
    // other player is registered.
    StartServer([](auto& config) { config.roster.clear(); });
    ASSERT_EQ(Register("ME", "Me"), "updatesuccess");
    EXPECT_EQ(AskOpponent("ME"), "nodata");
    ASSERT_EQ(Register("YOU", "You"), "updatesuccess");
    EXPECT_EQ(OpponentOf(AskOpponent("ME"))["playerid"], "YOU");
}

TEST_P(GetUserTest, AConfiguredRosterIsUsedAndNeverMatchesItself) {
    StartServer([](auto& config) { config.roster = {{"Solo", 7}}; });
    // The roster entry {"Solo", 7} supplies the name and the profileid; its playerid is roster-1,
    // and the remaining numbers are zero. ME needs no registration for this.
    EXPECT_EQ(OpponentOf(AskOpponent("ME")),
              json({{"playerid", "roster-1"}, {"profileid", 7}, {"username", "Solo"}, {"score", 0}, {"matchtime", 0}, {"charupindex", 0}}));
    // A requester using the entry's own id rules out the only candidate, so the answer is nodata.
    EXPECT_EQ(AskOpponent("roster-1"), "nodata");
}

TEST_P(GetUserTest, ABadRequestGetsNodata) {
    ASSERT_EQ(Register("BB", "Bob"), "updatesuccess");
    // BB is available as an opponent, so each nodata here comes from the request itself: a missing
    // id, a profile id that is no number, then a broken percent escape.
    EXPECT_EQ(Post(kGetUser, {{"_username", "X"}, {"_profileid", "1"}}).body, "nodata");
    EXPECT_EQ(Post(kGetUser, {{"_playerid", "ME"}, {"_username", "X"}, {"_profileid", "one"}}).body, "nodata");
    // Sent raw because form encoding would turn the % into %25 and make the escape valid.
    EXPECT_EQ(PostRaw(kGetUser, "_playerid=M%E&_username=X&_profileid=1").body, "nodata");
}

// GoogleTest runs TEST_P bodies only for suites that are instantiated, so without this line none
// of the tests above would run.
ZENTARA_ON_BOTH_BACKENDS(GetUserTest);

}  // namespace
}  // namespace servertest
