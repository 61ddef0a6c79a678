// updateuser.php: registration and profile updates, and every reason to answer "nodata".
#include "ServerFixture.h"

namespace servertest {
namespace {

using UpdateUserTest = ServerFixture;

// The count is of repetitions, not bytes: a two-byte é repeated 64 times is 128 bytes long. The
// length cases below rely on this difference.
std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Posts the same player id twice. The first request must create the row, the second must change
// name and profile while leaving the first-seen time alone.
TEST_P(UpdateUserTest, RegistersThenUpdatesThePlayer) {
    // Taken before the request, so that this time and a second reading afterwards bracket the
    // stored first-seen time.
    int64_t before = NowMs();
    auto reply = Post(kUpdateUser, {{"_playerid", "AB1234567890123"}, {"_username", "Jo Ann"}, {"_profileid", "12"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "updatesuccess");
    // The last three columns are not part of the form and must start at zero.
    EXPECT_EQ(db_->Query("SELECT playerid, username, profileid, score, matchtime, charupindex FROM players"),
              (std::vector<Row>{{"AB1234567890123", "Jo Ann", "12", "0", "0", "0"}}));
    std::string firstSeen = db_->Scalar("SELECT first_seen_ms FROM players");
    EXPECT_GE(std::stoll(firstSeen), before);
    EXPECT_LE(std::stoll(firstSeen), NowMs());

    // The query after this has no WHERE clause, so its single expected row also proves that no
    // second player was added. A negative profile id is valid.
    EXPECT_EQ(Register("AB1234567890123", "Jo", "-1"), "updatesuccess");
    EXPECT_EQ(db_->Query("SELECT username, profileid, first_seen_ms FROM players"),
              (std::vector<Row>{{"Jo", "-1", firstSeen}}));
    // Equality is allowed because both requests can fall within the same millisecond.
    EXPECT_GE(std::stoll(db_->Scalar("SELECT last_seen_ms FROM players")), std::stoll(firstSeen));
}

// One rejected form; the body is what goes over the wire, so it may hold broken escapes.
struct Refusal {
    const char* what;
    std::string body;
};

TEST_P(UpdateUserTest, AnswersNodataAndStoresNothingForABadForm) {
    auto form = [](std::string id, std::string name, std::string profile) {
        return FormBody({{"_playerid", id}, {"_username", name}, {"_profileid", profile}});
    };
    // Several cases sit just past a limit. The id is limited in bytes, 65 being one too many, and
    // the name in characters, so 65 two-byte letters fail for their count and not for their 130
    // bytes. 2147483648 is one more than a signed 32-bit number holds. The last three are written
    // out by hand because the encoding itself is what is broken.
    const std::vector<Refusal> cases = {
        {"no _playerid", FormBody({{"_username", "Ann"}, {"_profileid", "1"}})},
        {"empty _playerid", form("", "Ann", "1")},
        {"_playerid of 65 bytes", form(Repeat("p", 65), "Ann", "1")},
        {"no _profileid", FormBody({{"_playerid", "P1"}, {"_username", "Ann"}})},
        {"empty _profileid", form("P1", "Ann", "")},
        {"_profileid not a number", form("P1", "Ann", "abc")},
        {"_profileid with a fraction", form("P1", "Ann", "1.5")},
        {"_profileid with a space", form("P1", "Ann", " 3")},
        {"_profileid past 32 bits", form("P1", "Ann", "2147483648")},
        {"_username of 65 characters", form("P1", Repeat("\xC3\xA9", 65), "1")},
        {"_username not UTF-8", form("P1", "Ann\xFF", "1")},
        {"_username with a NUL byte", form("P1", std::string("An\0n", 4), "1")},
        {"bad escape in a value", "_playerid=P1&_username=A%zzn&_profileid=1"},
        {"escape cut short", "_playerid=P1&_username=Ann&_profileid=1%4"},
        {"lone percent sign", "_playerid=P1%&_username=Ann&_profileid=1"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = PostRaw(kUpdateUser, c.body);
        // A refusal is still HTTP 200; only the body tells it from a success.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "nodata");
    }
    // Checked once after the loop, so a row left by any of the cases shows up here.
    EXPECT_EQ(db_->Scalar("SELECT count(*) FROM players"), "0");
}

// The same valid body is sent each time, so the content type alone decides the answer. A parameter
// after the accepted type, such as a charset, must not cause a refusal.
TEST_P(UpdateUserTest, AFormThatIsNotUrlEncodedGetsNodata) {
    std::string body = FormBody({{"_playerid", "P1"}, {"_username", "Ann"}, {"_profileid", "1"}});
    for (std::string_view type : {"text/plain", "", "multipart/form-data; boundary=x"}) {
        SCOPED_TRACE(std::string(type));
        EXPECT_EQ(client_->Post(kUpdateUser, body, type).body, "nodata");
    }
    EXPECT_EQ(client_->Post(kUpdateUser, body, "application/x-www-form-urlencoded; charset=UTF-8").body,
              "updatesuccess");
}

// One accepted form and the row it must leave. The first stored value doubles as the key for
// looking the row up.
struct Accepted {
    const char* what;
    std::string body;
    Row stored;  // playerid, username, profileid
};

// The rows pile up during the test, so each case stores under an id of its own; a repeated id
// would update an earlier row instead of adding one. In the second case the later id A9 must lose
// to A2.
TEST_P(UpdateUserTest, ReadsFieldsByNameAndKeepsTheFirstOfDuplicates) {
    // The length cases sit exactly on the limits that the refusals exceed by one. The last one has
    // 64 characters of four bytes each, 256 bytes in all, and must pass. -2147483648 is the lowest
    // signed 32-bit number.
    const std::vector<Accepted> cases = {
        {"fields in another order", "_profileid=7&_username=Kim&_playerid=A1", {"A1", "Kim", "7"}},
        {"first of duplicated fields", "_playerid=A2&_username=Kim&_playerid=A9&_profileid=1&_username=Lee",
         {"A2", "Kim", "1"}},
        {"empty first duplicate wins", "_playerid=A3&_username=&_username=Lee&_profileid=1", {"A3", "", "1"}},
        {"plus is a space, escapes decode", "_playerid=A4&_username=Jo+%C3%A9+%2B&_profileid=1", {"A4", "Jo \xC3\xA9 +", "1"}},
        {"escaped field names", "%5Fplayerid=A5&_user%6Eame=Kim&_profileid=-2147483648", {"A5", "Kim", "-2147483648"}},
        {"no _username", "_playerid=A6&_profileid=0", {"A6", "", "0"}},
        {"unknown fields ignored", "x=1&_playerid=A7&_username=Kim&_profileid=2&_other=%FF", {"A7", "Kim", "2"}},
        {"fields without '=' are empty, not a broken form", "&junk&_playerid=A8&_username=Kim&&flag&_profileid=2&",
         {"A8", "Kim", "2"}},
        {"a name field without '=' is an empty name", "_playerid=A9&_username&_profileid=1", {"A9", "", "1"}},
        {"64-byte id, 64-character name", FormBody({{"_playerid", Repeat("i", 64)}, {"_username", Repeat("\xC3\xA9", 64)}, {"_profileid", "3"}}),
         {Repeat("i", 64), Repeat("\xC3\xA9", 64), "3"}},
        {"a name is counted in characters, not bytes", FormBody({{"_playerid", "A10"}, {"_username", Repeat("\xF0\x9D\x90\x80", 64)}, {"_profileid", "3"}}),
         {"A10", Repeat("\xF0\x9D\x90\x80", 64), "3"}},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PostRaw(kUpdateUser, c.body).body, "updatesuccess");
        // The id is pasted into the SQL, so ids in the table must not contain a quote. Comparing
        // with a list of one row also rules out duplicates.
        EXPECT_EQ(db_->Query("SELECT playerid, username, profileid FROM players WHERE playerid = '" + c.stored[0] + "'"),
                  std::vector<Row>{c.stored});
    }
}

ZENTARA_ON_BOTH_BACKENDS(UpdateUserTest);

}  // namespace
}  // namespace servertest
