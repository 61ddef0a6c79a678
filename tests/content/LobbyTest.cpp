// The multiplayer lobby of the home scene: an opponent drawn from the game server, the countdown
// into the match, the home button during it, the time-out, and the replies the game server would
// never give.
#include <atomic>
#include <string>
#include <vector>

#include "content/Armours.h"
#include "content/Flags.h"
#include "content/MenuSceneFixture.h"
#include "services/AudioManager.h"
#include "online/NPreMultiplayer.h"
#include "platform/net/Http.h"
#include "platform/time/Time.h"
#include "ui/NCanvas.h"

using namespace platform;
using zentara::testing::ReceivedRequest;
using zentara::testing::Reply;

namespace zentara::test {
namespace {

// Tells the opponent request apart from the game's other requests, both when scripting a reply and
// when counting searches.
constexpr const char* kGetUser = "/databasemanager/database01/grimbal/getuser.php";

// Drives the lobby as a player would, by clicks from the home screen, against an embedded or a
// scripted server. A test must choose its server before it opens the lobby, because FindOpponent
// sends the request straight away.
class LobbyTest : public MenuSceneTest {
protected:
    /// A registered player from Germany in armour 1, on the home screen.
    void OpenHome() {
        SaveState progress;
        progress.userName = "Ann";
        progress.playerID = "AB1234567890123";
        progress.country = "de";
        progress.flagIndex = Flags::IndexOf("de");
        progress.playerLevel = 3;
        // Progress is stored before the scene loads, so the home screen comes up with this player
        // already registered.
        StoreProgress(progress);
        Load(Scenes::kMainMenu);
        Frames(3);
    }
    /// Home, then into the lobby through the multiplayer panel.
    void OpenLobby() {
        OpenHome();
        // The ASSERT macros return from the enclosing function, so this helper has to stay void.
        ASSERT_TRUE(Click("Multiplayer"));
        ASSERT_TRUE(Click("FindOpponent"));
        ASSERT_TRUE(Lobby().isActiveAndEnabled());
    }
    /// Waits for the opponent with the game clock held, so the search's ten seconds of game
    /// time never run out while a loaded machine's server answers; the countdown is real time.
    bool OpponentFound() {
        Time::timeScale = 0;
        // Waits for the exact first line of the countdown, so on return the match is about three
        // real seconds away. The result is kept in a variable so that the clock is set running
        // again whether or not an opponent came.
        const bool found = RunUntilAnswered([this] { return Status() == "Starting Match In 3"; });
        Time::timeScale = 1;
        return found;
    }
    // Looks the lobby up afresh on each call and dereferences the result, so call it only while
    // the home scene is loaded. The reference from Status() likewise lasts no longer than the
    // lobby's text.
    NPreMultiplayer& Lobby() const { return *FindObjectOfType<NPreMultiplayer>(); }
    const std::string& Status() const { return Lobby().infoText->text; }
    // Reads the scripted server's log, so it is of use only in tests that script their server.
    int Searches() const {
        int n = 0;
        for (const ReceivedRequest& r : scripted->requests()) n += r.path == kGetUser ? 1 : 0;
        return n;
    }
    /// A scripted server answering the opponent request with `reply`.
    void ScriptOpponent(Reply reply) {
        // The reply is captured by value because the handler runs long after this function's
        // parameter is gone.
        UseScriptedServer([reply](const ReceivedRequest& r) { return r.path == kGetUser ? reply : Reply{200, "ok"}; });
    }
};

TEST_F(LobbyTest, ALonePlayerMeetsARosterOpponentAndTheMatchStartsThreeSecondsLater) {
    UseEmbeddedServer();
    OpenLobby();
    EXPECT_EQ(Status(), "Finding Opponent");
    EXPECT_EQ(Lobby().playerNameText->text, "Ann");
    EXPECT_EQ(Lobby().playerProfileImg->sprite->name, "de");
    EXPECT_EQ(Lobby().playerCharImg->sprite, Armours::Pictures()[1]);
    ASSERT_TRUE(OpponentFound());
    // Taken as soon as the countdown shows 3; both timings below are measured from here.
    const double found = Time::realtimeSinceStartup;
    ASSERT_FALSE(Lobby().userData.empty());
    // A copy, because the lobby goes away with the home scene while the opponent is still compared
    // afterwards.
    const UserData opponent = Lobby().userData.front();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "roster-5" gives 0, "my-roster-5" gives npos.
    EXPECT_EQ(opponent.playerid.rfind("roster-", 0), 0u) << opponent.playerid;
    EXPECT_EQ(Lobby().oppNameText->text, opponent.username);
    EXPECT_EQ(Lobby().oppCharImg->sprite, Lobby().playerCharImg->sprite) << "drawn in the player's own armour";
    RunSeconds(1.0);
    EXPECT_EQ(Status(), "Starting Match In 2");
    RunSeconds(1.0);
    EXPECT_EQ(Status(), "Starting Match In 1");
    // The opponent's name is stored when the countdown ends, so its arrival marks that moment:
    // three seconds after the opponent was found, with the scene change one second later.
    ASSERT_TRUE(RunUntilAnswered([this] { return Progress().oppName != ""; }, 10));
    EXPECT_NEAR(Time::realtimeSinceStartup - found, 3.0, 0.05);
    EXPECT_EQ(Progress().oppName, opponent.username);
    EXPECT_EQ(Progress().oppCountry, opponent.profileid);
    EXPECT_EQ(Progress().gameModeSelected, 1);
    ASSERT_TRUE(RunUntilAnswered([this] { return ActiveScene() == Scenes::kGame; }, 10));
    EXPECT_NEAR(Time::realtimeSinceStartup - found, 4.0, 0.1) << "a one-second fade into the game";
}

TEST_F(LobbyTest, HomeDuringTheCountdownStartsNoGameAndTheNextVisitSearchesAgain) {
    UseEmbeddedServer();
    OpenLobby();
    ASSERT_TRUE(OpponentFound());
    // The extra tenth puts the check clear of the change from 3 to 2, with about 1.9 seconds of
    // countdown left.
    RunSeconds(1.1);
    EXPECT_EQ(Status(), "Starting Match In 2");
    ASSERT_TRUE(Click("Home"));
    EXPECT_TRUE(NCanvas::instance->home->activeSelf());
    // Longer than the remaining 1.9 seconds and the one-second fade together, so a countdown that
    // survived the home button would have reached the game scene by now.
    RunSeconds(5);
    EXPECT_EQ(ActiveScene(), Scenes::kMainMenu);
    EXPECT_EQ(Progress().oppName, "");
    ClosePopups();
    ASSERT_TRUE(Click("FindOpponent"));
    // The second visit must begin with a new search, not with the remains of the old countdown.
    EXPECT_EQ(Status(), "Finding Opponent");
    ASSERT_TRUE(OpponentFound());
}

TEST_F(LobbyTest, WhileSearchingThePictureFlipsWithAClickEveryTenthOfARealSecondAlsoWhilePaused) {
    UseScriptedServer([this](const ReceivedRequest& r) {
        // Holding the reply keeps the lobby searching for as long as the test watches the
        // pictures.
        if (r.path == kGetUser) gate.Wait();
        return Reply{200, "ok"};
    });
    OpenLobby();
    // Stops game time but not real time: the pictures must go on flipping while the ten-second
    // time-out stands still.
    Time::timeScale = 0;
    // A second of frames: the picture changes about ten times, each time to the next armour.
    const auto pictures = Armours::Pictures();
    // Finds a picture's place by pointer identity. It gives -1 for a sprite that is not an armour,
    // which the check on the starting picture rules out before the loop relies on it.
    auto indexOf = [&](const Sprite* sprite) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].get() == sprite) return static_cast<int>(i);
        return -1;
    };
    int changes = 0;
    int last = indexOf(Lobby().searchSpriteImg->sprite.get());
    ASSERT_GE(last, 0);
    for (int frame = 0; frame < 50; ++frame) {
        Frames(1);
        const int now = indexOf(Lobby().searchSpriteImg->sprite.get());
        if (now == last) continue;
        // The remainder wraps the last armour to the first: with four pictures, index 3 would be
        // followed by (3 + 1) % 4 = 0.
        EXPECT_EQ(now, (last + 1) % static_cast<int>(pictures.size())) << "in armour order, round again";
        const AudioSource& click = *AudioManager::instance->sfx;
        EXPECT_TRUE(click.isPlaying());
        // At fifty frames a second a frame lasts 0.02 seconds, so a click restarted with this
        // picture has played for one frame at most. An older click, about 0.1 seconds in, would
        // fail.
        EXPECT_LT(click.time(), 0.025f) << "the click starts again with each picture";
        last = now;
        ++changes;
    }
    // Fifty frames at a change every five make ten; nine is accepted because the last change may
    // fall just after the final frame.
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 10);
    // Twice the length of the time-out, so a time-out on real time would have shown by now.
    RunSeconds(20);
    EXPECT_EQ(Status(), "Finding Opponent") << "the time-out runs on game time";
}

TEST_F(LobbyTest, AServerThatNeverAnswersGivesUpAfterTenSecondsOfGameTime) {
    UseScriptedServer([this](const ReceivedRequest& r) {
        if (r.path == kGetUser) gate.Wait();
        // A valid opponent, so that if the late answer were taken in, it would show as a countdown
        // and a stored name.
        return Reply{200, R"([{"playerid":"late","profileid":1,"username":"Late"}])"};
    });
    Settings::Set("net.timeoutSeconds", "600");  // only a cancel ends the held request
    OpenLobby();
    // 9.9 seconds and then 10.1 bracket the ten-second limit from both sides.
    RunSeconds(9.9);
    EXPECT_EQ(Status(), "Finding Opponent");
    RunSeconds(0.2);
    EXPECT_EQ(Status(), "No Player Found Try Again");
    // The gate is still shut, so the server cannot have finished the request; the count falls to
    // zero only because the client dropped it.
    EXPECT_TRUE(RunUntilAnswered([] { return Http::InFlight() == 0; })) << "the request given up on is still open";
    gate.Open();  // the answer comes after all: it was abandoned with its request
    // The result is not checked: this only gives the server time to deal with the released request
    // before the lobby is looked at again.
    RunUntilAnswered([this] { return scripted->requestCount() >= 1; }, 5);
    // Outlasts a three-second countdown, so an answer wrongly accepted would have stored its
    // opponent by the check below.
    RunSeconds(4);
    EXPECT_EQ(Status(), "No Player Found Try Again");
    EXPECT_EQ(Progress().oppName, "");
}

TEST_F(LobbyTest, AnAnswerEightSecondsIntoTheSearchStillLeadsToTheMatch) {
    UseScriptedServer([this](const ReceivedRequest& r) {
        if (r.path == kGetUser) gate.Wait();
        return Reply{200, R"([{"playerid":"p2","profileid":4,"username":"Bo"}])"};
    });
    OpenLobby();
    // Leaves two of the search's ten seconds, so the limit would fall within the countdown that
    // follows.
    RunSeconds(8);
    // The game clock holds while the answer travels, so it comes at eight seconds of the search
    // however busy the machine is; the countdown runs on real time.
    Time::timeScale = 0;
    gate.Open();
    ASSERT_TRUE(RunUntilAnswered([this] { return Status() == "Starting Match In 3"; }));
    Time::timeScale = 1;
    // Brings game time to about 10.5 seconds, past the limit, while the countdown is 2.5 seconds
    // old and so in its last second.
    RunSeconds(2.5);
    EXPECT_EQ(Status(), "Starting Match In 1") << "the time-out no longer replaces the countdown";
    ASSERT_TRUE(RunUntilAnswered([this] { return ActiveScene() == Scenes::kGame; }, 10));
    EXPECT_EQ(Progress().oppName, "Bo");
    EXPECT_EQ(Progress().oppCountry, 4);
}

TEST_F(LobbyTest, LeavingTheLobbyDuringTheSearchCancelsItsRequest) {
    UseScriptedServer([this](const ReceivedRequest& r) {
        if (r.path == kGetUser) gate.Wait();
        return Reply{200, "nodata"};
    });
    Settings::Set("net.timeoutSeconds", "600");  // only a cancel ends the held request
    OpenLobby();
    // Gives the search a few frames under way before the player leaves.
    Frames(3);
    ASSERT_TRUE(Click("Home"));
    // With the server's reply held and the network time-out far off, the request can end here only
    // by being cancelled.
    EXPECT_TRUE(RunUntilAnswered([] { return Http::InFlight() == 0; })) << "the lobby's request is still open";
    // Lets a handler still waiting at the gate return.
    gate.Open();
}

TEST_F(LobbyTest, AnOpponentNameIsShownAndStoredAsPlainTextNoLongerThanARegisteredOne) {
    // The limit counts characters, not bytes: 60 letters, three sequences of two, three and four
    // UTF-8 bytes, and a final b make 64 characters in 70 bytes. The literal is split before that
    // b because b is a hex digit and would otherwise be read as part of the escape.
    const std::string sixtyFour = std::string(60, 'a') + "\xC3\xA9\xE2\x98\x83\xF0\x9F\x98\x80" "b";  // 64 characters
    struct Case {
        const char* name;
        std::string sent;  // a JSON string's content
        std::string shown;
    };
    // The doubled backslashes send JSON escapes, which become real control characters only when
    // the reply is parsed. The name loses those characters but keeps the printable "[31m" that
    // followed one of them.
    const Case cases[] = {
        {"plain", "Bo Lee", "Bo Lee"},
        {"markup stays as typed", "<size=400>Bo</size>", "<size=400>Bo</size>"},
        {"control characters", "B\\u0000o\\n\\t\\u001b[31m\\u007f\\u0085!", "Bo[31m!"},
        {"64 characters are kept", sixtyFour, sixtyFour},
        {"a longer one is cut", sixtyFour + "cdef", sixtyFour},
        {"900 KB", std::string(900 * 1024, 'x'), std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass ends in the game scene with an opponent stored, so the next one has to begin
        // from a fresh start.
        StartAfresh();
        // The name is spliced into the JSON unescaped, so a case that needs a quote or a backslash
        // in it must write the escape itself.
        ScriptOpponent({200, R"([{"playerid":"p2","profileid":4,"username":")" + c.sent + R"("}])"});
        OpenLobby();
        ASSERT_TRUE(OpponentFound());
        EXPECT_EQ(Lobby().oppNameText->text, c.shown);
        ASSERT_TRUE(RunUntilAnswered([this] { return ActiveScene() == Scenes::kGame; }, 10));
        // The stored name is checked as well as the lobby's text, because the result screen draws
        // its opponent from the saved progress.
        EXPECT_EQ(Progress().oppName, c.shown);
    }
}

TEST_F(LobbyTest, RepliesWithoutAnOpponentShowTheirLineThenTheTimeOut) {
    struct Case {
        const char* name;
        Reply reply;
        const char* first;
    };
    // Three outcomes: "nodata" is reported as a server error, a failed status or an oversized body
    // as a connection error, and a reply that yields no user leaves the search line standing. The
    // oversized body is 2 << 20 = 2097152 spaces between brackets, so it would be a valid empty
    // array if its size did not rule it out.
    const Case cases[] = {
        {"nodata", {200, "nodata"}, "Server Connection Error. Try Again"},
        {"an error status", {500, "[]"}, "Internet Connection Error. Try Again"},
        {"a body past the limit", {200, "[" + std::string(2 << 20, ' ') + "]"}, "Internet Connection Error. Try Again"},
        {"an empty array", {200, "[]"}, "Finding Opponent"},
        {"not JSON", {200, "<html>busy</html>"}, "Finding Opponent"},
        {"an array of numbers", {200, "[1,2,3]"}, "Finding Opponent"},
        {"one object, not an array", {200, R"({"username":"Bo"})"}, "Finding Opponent"},
        {"cut short", {200, R"([{"username":"Bo")"}, "Finding Opponent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        ScriptOpponent(c.reply);
        OpenLobby();
        // Answered, and the answer taken in by the game.
        ASSERT_TRUE(RunUntilAnswered([this] { return Searches() == 1 && Http::InFlight() == 0; }));
        // The request being over does not mean the lobby has handled it, so a few frames pass
        // before its line is read.
        Frames(3);
        EXPECT_EQ(Status(), c.first);
        // The search began before this wait, so ten more seconds carry it past the limit. None of
        // these replies stops the time-out, which replaces the line they left.
        RunSeconds(10);
        EXPECT_EQ(Status(), "No Player Found Try Again");
        EXPECT_EQ(ActiveScene(), Scenes::kMainMenu);
        EXPECT_EQ(Progress().oppName, "");
    }
}

TEST_F(LobbyTest, AnUnreachableServerIsAnInternetErrorThenTheTimeOut) {
    const zentara::testing::ClosedPort closed;
    // Set before the home scene loads, so the lobby's request goes to a port where nothing
    // answers.
    Settings::SetString("server.baseUrl", "http://127.0.0.1:" + std::to_string(closed.port()));
    OpenLobby();
    ASSERT_TRUE(RunUntilAnswered([this] { return Status() == "Internet Connection Error. Try Again"; }));
    RunSeconds(10);
    EXPECT_EQ(Status(), "No Player Found Try Again");
}

TEST_F(LobbyTest, TheFirstUserIsTheOpponentAndAFlagOutsideTheListShowsTheUnknownFlag) {
    struct Case {
        const char* name;
        std::string reply;
        const char* username;
        int profileid;
        bool knownFlag;
    };
    // A profile id is an index into the flag list. A missing one counts as 0, which is a real
    // flag, whereas -1, -7 and 999 fall outside the list and show the unknown flag.
    const Case cases[] = {
        {"two users", R"([{"playerid":"a","profileid":2,"username":"Cy"},{"playerid":"b","profileid":3,"username":"Di"}])", "Cy", 2,
         true},
        {"no flag", R"([{"playerid":"a","profileid":-1,"username":"Ed"}])", "Ed", -1, false},
        {"past the list", R"([{"playerid":"a","profileid":999,"username":"Fi"}])", "Fi", 999, false},
        {"below it", R"([{"playerid":"a","profileid":-7,"username":"Gu"}])", "Gu", -7, false},
        {"keys missing", R"([{"username":"Hu"}])", "Hu", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        ScriptOpponent({200, c.reply});
        OpenLobby();
        ASSERT_TRUE(OpponentFound());
        EXPECT_EQ(Lobby().oppNameText->text, c.username);
        const auto& flags = Flags::Sprites();
        // The list is indexed only for a known flag; a negative id cast to an unsigned size would
        // become a huge index.
        EXPECT_EQ(Lobby().oppProfileImg->sprite,
                  c.knownFlag ? flags[static_cast<std::size_t>(c.profileid)] : Flags::UnknownFlag());
        ASSERT_TRUE(RunUntilAnswered([this] { return ActiveScene() == Scenes::kGame; }, 10));
        EXPECT_EQ(Progress().oppName, c.username);
        // The id is stored as received even when it has no flag, so 999 stays 999 and only the
        // picture falls back.
        EXPECT_EQ(Progress().oppCountry, c.profileid);
    }
}

TEST_F(LobbyTest, TheRequestCarriesTheProfile) {
    ScriptOpponent({200, "nodata"});
    OpenLobby();
    // Waiting for the search to arrive also ensures that the loop below finds a request to
    // compare.
    ASSERT_TRUE(RunUntilAnswered([this] { return Searches() == 1; }));
    for (const ReceivedRequest& r : scripted->requests()) {
        if (r.path != kGetUser) continue;
        // Compares a vector of pairs, so the order of the fields counts as well as their names and
        // values, and an additional field would fail too.
        EXPECT_EQ(r.form, (std::vector<std::pair<std::string, std::string>>{
                              {"_playerid", "AB1234567890123"}, {"_username", "Ann"}, {"_profileid", std::to_string(Flags::IndexOf("de"))}}));
    }
}

}  // namespace
}  // namespace zentara::test
