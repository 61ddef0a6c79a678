// Every field filled with text meant to break things: stored exactly as sent, or refused the way
// the endpoint refuses bad input, and the database whole afterwards.
#include "ServerFixture.h"

#include <nlohmann/json.hpp>

namespace servertest {
namespace {

using HostileInputTest = ServerFixture;

// One text and the verdict expected for it. The verdict does not cover profile ids or table names,
// where the tests expect every one of these texts to be refused.
struct Hostile {
    const char* what;
    std::string text;
    bool storable;  // as a player id, name or event (within their lengths)
};

// The list is built on the first call and shared from then on; a test that adds an entry of its
// own works on a copy.
const std::vector<Hostile>& HostileTexts() {
    // The NUL entry passes its length (3 + 1 + 4 = 8), since a plain C string would end after
    // "nul". The byte entries each break UTF-8 differently: C3 must be followed by a byte from 80
    // to BF, and 28 is not one; 80 cannot start a character; ED A0 80 would encode the surrogate
    // D800.
    static const std::vector<Hostile> texts = {
        {"SQL injection", "x'); DROP TABLE players; --", true},
        {"SQL injection with OR", "' OR '1'='1", true},
        {"quotes and backslashes", "\"'`\\\\'\"", true},
        {"statement separator", "a; DELETE FROM analytics_events", true},
        {"NUL byte", std::string("nul\0byte", 8), false},
        {"invalid UTF-8", "bad\xC3\x28", false},
        {"lone continuation byte", "\x80", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"non-Latin text", "\xE5\x90\x8D\xE5\x89\x8D \xF0\x9F\x98\x80", true},
        {"control characters", "tab\there\nnewline", true},
    };
    return texts;
}

const std::string kTenThousand(10000, 'W');

void ExpectDatabaseWhole(TestDatabase& db) {
    if (db.Kind() == Backend::Sqlite) {
        EXPECT_EQ(db.Scalar("PRAGMA integrity_check"), "ok");
    }
    EXPECT_EQ(db.Query("SELECT playerid, username FROM players WHERE playerid = 'KEEPER'"),
              (std::vector<Row>{{"KEEPER", "Keeper"}}));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM analytics_events WHERE event = 'kept'"), "1");
}

TEST_P(HostileInputTest, UserFieldsAreStoredVerbatimOrRefused) {
    ASSERT_EQ(Register("KEEPER", "Keeper"), "updatesuccess");
    ASSERT_EQ(LogEvent("KEEPER", "kept").body, "ok");
    std::vector<Hostile> texts = HostileTexts();
    // Added per test because the verdict depends on the field: too long for a name or id here, yet
    // accepted as an event in the analytics test.
    texts.push_back({"10,000 characters", kTenThousand, false});
    int id = 0;
    for (const Hostile& h : texts) {
        SCOPED_TRACE(h.what);
        // A fresh id per text (H1, H2 and so on) ties each stored name to the request that sent
        // it.
        std::string plainId = "H" + std::to_string(++id);
        EXPECT_EQ(Register(plainId, h.text), h.storable ? "updatesuccess" : "nodata") << "as _username";
        if (h.storable) {
            // The lookup uses the plain id, so the hostile text never becomes part of the test's
            // own SQL.
            EXPECT_EQ(db_->Query("SELECT username FROM players WHERE playerid = '" + plainId + "'"), std::vector<Row>{{h.text}});
        }

        EXPECT_EQ(Register(h.text, "Name"), h.storable ? "updatesuccess" : "nodata") << "as _playerid";
        // Refused whatever `storable` says, because none of the texts is a number.
        EXPECT_EQ(Register("P" + plainId, "Name", h.text), "nodata") << "as _profileid";
        EXPECT_EQ(Post(kGetUser, {{"_playerid", "KEEPER"}, {"_username", "Keeper"}, {"_profileid", h.text}}).body, "nodata");
    }
    // The ids are all fetched and compared in C++, which again avoids quoting hostile text in a
    // query. The comparison works both ways: storable ids must be present exactly as sent, refused
    // ones absent.
    auto ids = db_->Query("SELECT playerid FROM players");
    for (const Hostile& h : texts) {
        bool stored = false;
        for (const Row& row : ids) stored = stored || row[0] == h.text;
        EXPECT_EQ(stored, h.storable) << h.what << " as _playerid";
    }
    ExpectDatabaseWhole(*db_);
}

TEST_P(HostileInputTest, AnalyticsFieldsAreStoredVerbatimOrRefused) {
    ASSERT_EQ(Register("KEEPER", "Keeper"), "updatesuccess");
    ASSERT_EQ(LogEvent("KEEPER", "kept").body, "ok");
    // Fills `_username` with the id as well, so each request below has one hostile field and
    // ordinary values elsewhere.
    auto form = [](std::string events, std::string players, std::string id, std::string event) {
        return Fields{{"_tablename", events}, {"_tablename2", players}, {"_playerid", id}, {"_username", id}, {"_event", event}};
    };
    std::vector<Hostile> texts = HostileTexts();
    texts.push_back({"10,000 characters", kTenThousand, true});  // an event has no length of its own
    int id = 0;
    for (const Hostile& h : texts) {
        SCOPED_TRACE(h.what);
        std::string plainId = "E" + std::to_string(++id);
        // Table names must be the expected ones, so even storable texts get 400 here.
        EXPECT_EQ(Post(kAnalytics, form(h.text, "ZentaraPlayers", plainId, "T2")).status, 400) << "as _tablename";
        EXPECT_EQ(Post(kAnalytics, form("Zentara", h.text, plainId, "T2")).status, 400) << "as _tablename2";
        EXPECT_EQ(Post(kAnalytics, form("Zentara", "ZentaraPlayers", plainId, h.text)).status, h.storable ? 200 : 400)
            << "as _event";
        if (h.storable) {
            EXPECT_EQ(db_->Query("SELECT event FROM analytics_events WHERE playerid = '" + plainId + "'"), std::vector<Row>{{h.text}});
        }
    }
    // Each accepted event has an id of its own, so both tables should hold the same number of E
    // rows: 7 of the 11 texts are storable. A refused request that left a row in just one table
    // would upset the balance.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM analytics_players WHERE playerid LIKE 'E%'"),
              db_->Scalar("SELECT count(*) FROM analytics_events WHERE playerid LIKE 'E%'"));
    ExpectDatabaseWhole(*db_);
}

TEST_P(HostileInputTest, StoredNamesComeBackAsValidJson) {
    // Without a roster, THEM is the only possible opponent for ME, who is never registered.
    StartServer([](auto& config) { config.roster.clear(); });
    for (const Hostile& h : HostileTexts()) {
        if (!h.storable) continue;
        SCOPED_TRACE(h.what);
        // Registering the same id again replaces the name, so each round reads back the text it
        // has just sent.
        ASSERT_EQ(Register("THEM", h.text), "updatesuccess");
        // The parser rejects invalid UTF-8 and raw control characters inside strings, so a tab or
        // newline in a name must arrive escaped.
        auto reply = nlohmann::json::parse(AskOpponent("ME"), nullptr, false);
        ASSERT_TRUE(reply.is_array() && reply.size() == 1);
        EXPECT_EQ(reply[0]["username"].get<std::string>(), h.text);
    }
}

ZENTARA_ON_BOTH_BACKENDS(HostileInputTest);

}  // namespace
}  // namespace servertest
