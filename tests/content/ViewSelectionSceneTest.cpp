// Scene 0 as a new player meets it: the profile panel registers the name with the game server,
// the country comes from the geolocation lookup, and the view choices are saved before the home
// scene opens. Replies the game server would never give come from a scripted server.
#include <atomic>
#include <string>
#include <vector>

#include "analytics/CustomAnalytics.h"
#include "content/Flags.h"
#include "content/MenuSceneFixture.h"
#include "online/ProfileManager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/services/Permission.h"
#include "platform/time/Time.h"
#include "ui/FadeManager.h"
#include "xr/viewselection/ViewSelectionScreen.h"

using namespace platform;
using zentara::testing::ReceivedRequest;
using zentara::testing::Reply;

namespace zentara::test {
namespace {

// These hold only the path, with a leading slash, because the tests use them in two ways: compared
// whole with the path a scripted server received, and appended to the embedded server's base
// address.
constexpr const char* kUpdateUser = "/databasemanager/database01/grimbal/updateuser.php";
constexpr const char* kGetUser = "/databasemanager/database01/grimbal/getuser.php";

class ViewSelectionSceneTest : public MenuSceneTest {
protected:
    // The device model is static and outlives a test. The gyroscope test sets it to "phone", so it
    // is put back here, or a later test in the same process would run as a phone.
    ~ViewSelectionSceneTest() override { SystemInfo::deviceModel = "desktop"; }

    ProfileManager& Profile() const { return *ProfileManager::instance; }
    // The screen is looked up on every call and not remembered, since many tests load the scene
    // more than once. Both this and Profile() dereference at once, so a scene must be loaded
    // first.
    ViewSelectionScreen& Screen() const { return *FindObjectOfType<ViewSelectionScreen>(); }
    bool ProfileShown() const { return Screen().profile->activeInHierarchy(); }
    bool ViewsShown() const { return Screen().viewSelection->activeInHierarchy(); }
    // A hidden line reads as empty whatever text it still holds, so comparing with "" means that
    // the player sees no error.
    std::string ErrorLine() const { return Profile().errorTextGo->activeSelf() ? Profile().errorText->text : ""; }

    /// Types the name into the field as a player does and presses Done.
    void Register(const std::string& name) {
        // The click puts the focus on the field before the text is fed, and the frame after it
        // lets the field take the text in before Done is pressed. A failed ASSERT leaves only this
        // helper, so the calling test goes on to its own checks.
        ASSERT_TRUE(Click("NameField"));
        InputFeed::TypeText(name);
        Frames(1);
        ASSERT_TRUE(Click("Done"));
    }
    bool Registered() { return RunUntilAnswered([this] { return ViewsShown(); }); }
    // Waits for both signs of a failure, the Done button being back and an error being shown. Done
    // is hidden while a registration is in flight, so an attempt still running does not count. The
    // result must be asserted, as running out of time only gives false.
    bool Failed() {
        return RunUntilAnswered([this] { return Profile().doneBtn->activeSelf() && !ErrorLine().empty(); });
    }

    /// A game server that registers everyone and locates everyone in Germany.
    static Reply Friendly(const ReceivedRequest& r) {
        // Paths not named here get "ok", which the registration does not accept as success. A name
        // sent to the wrong path would therefore fail the test instead of passing unnoticed.
        if (r.path == "/json") return {200, R"({"status":"success","countryCode":"DE"})"};
        if (r.path == kUpdateUser) return {200, "updatesuccess"};
        return {200, "ok"};
    }
};

TEST_F(ViewSelectionSceneTest, AFirstStartShowsTheProfilePanelAndAStartWithANameShowsTheViews) {
    // The server has to stand before the scene loads, because the country lookup starts by itself
    // without any action of the player.
    UseScriptedServer(Friendly);
    Load(Scenes::kViewSelection);
    Frames(1);
    EXPECT_TRUE(ProfileShown());
    EXPECT_FALSE(ViewsShown());

    SaveState named;
    named.userName = "Ann";
    StoreProgress(named);
    Load(Scenes::kViewSelection);
    Frames(1);
    EXPECT_FALSE(ProfileShown());
    EXPECT_TRUE(ViewsShown());
}

TEST_F(ViewSelectionSceneTest, RegistrationReachesTheGameServersDatabaseAndHandsOverToTheViews) {
    UseEmbeddedServer();
    Load(Scenes::kViewSelection);
    Frames(1);
    // Read before registering and compared again afterwards: the id must exist from the first
    // start, and a registration must keep it, not draw a new one.
    const std::string id = Progress().playerID;
    ASSERT_EQ(id.size(), 15u) << "two letters and the first 13 digits of the UTC ticks";
    // The embedded server's /json places the machine by its locale; wait for the flag it gives.
    ASSERT_TRUE(RunUntilAnswered([this] { return !Progress().country.empty(); }));
    // Registering only after the country is known matters here. The form carries the flag index,
    // and the last check compares the stored index with the current one; a lookup answered in
    // between would make the two differ.
    Register("Ann");
    EXPECT_TRUE(Profile().loadingGo->activeSelf());
    EXPECT_FALSE(Profile().doneBtn->activeSelf()) << "a registration in flight cannot be sent twice";
    ASSERT_TRUE(Registered());
    EXPECT_FALSE(ProfileShown());
    EXPECT_EQ(Progress().userName, "Ann");
    EXPECT_EQ(Progress().playerID, id);

    // Another player is matched with the registered one: the server stored id, name and flag.
    HttpRequest other = Http::PostForm(embedded->BaseUrl() + kGetUser,
                                       {{"_playerid", "ZZ0000000000000"}, {"_username", "Bo"}, {"_profileid", "3"}});
    ASSERT_TRUE(RunUntilAnswered([&] { return other.isDone(); }));
    // Id and name are searched with their closing quotes, so a stored "Anna" would not pass for
    // "Ann". The flag index is expected as a bare number.
    EXPECT_NE(other.text().find("\"playerid\":\"" + id + "\""), std::string::npos) << other.text();
    EXPECT_NE(other.text().find("\"username\":\"Ann\""), std::string::npos) << other.text();
    EXPECT_NE(other.text().find("\"profileid\":" + std::to_string(Progress().flagIndex)), std::string::npos)
        << other.text();
}

TEST_F(ViewSelectionSceneTest, TheFormCarriesIdNameAndFlagIndexInThatOrder) {
    UseScriptedServer(Friendly);
    Load(Scenes::kViewSelection);
    // The index is -1 until a lookup names a country with a flag, so waiting for 0 or more waits
    // for both. The reply says "DE", while the record and the flag names use lower case.
    ASSERT_TRUE(RunUntilAnswered([this] { return Progress().flagIndex >= 0; }));
    EXPECT_EQ(Progress().country, "de");
    EXPECT_EQ(Progress().flagIndex, Flags::IndexOf("de"));
    EXPECT_EQ(Profile().flagPic->sprite->name, "de");
    Register("Ann Lee");
    ASSERT_TRUE(Registered());
    std::vector<std::pair<std::string, std::string>> form;
    // The views are already shown, so the request has arrived. The form is kept as a list of
    // pairs, not a map, so the comparison covers the order of the fields as well as their values.
    for (const ReceivedRequest& r : scripted->requests())
        if (r.path == kUpdateUser) form = r.form;
    EXPECT_EQ(form, (std::vector<std::pair<std::string, std::string>>{
                        {"_playerid", Progress().playerID}, {"_username", "Ann Lee"}, {"_profileid", std::to_string(Flags::IndexOf("de"))}}));
}

TEST_F(ViewSelectionSceneTest, AnEmptyNameAsksForOneAndSendsNothing) {
    UseScriptedServer(Friendly);
    Load(Scenes::kViewSelection);
    Frames(2);
    ASSERT_TRUE(Click("Done"));
    EXPECT_EQ(ErrorLine(), "Please Enter User Name");
    EXPECT_EQ(Progress().userName, "");
    // Twenty frames give a request sent by mistake time to reach the server, and would show an
    // error line that disappears by itself.
    Frames(20);
    // The country lookup may be among the requests, so the check is on the path and not on an
    // empty list.
    for (const ReceivedRequest& r : scripted->requests()) EXPECT_NE(r.path, kUpdateUser);
    EXPECT_EQ(ErrorLine(), "Please Enter User Name") << "it stays until the player types";
    ASSERT_TRUE(Click("NameField"));
    InputFeed::TypeText("A");
    Frames(1);
    EXPECT_EQ(ErrorLine(), "") << "typing again clears it";
}

TEST_F(ViewSelectionSceneTest, EveryReplyButExactlyUpdatesuccessLeavesTheErrorLineAndTheDoneButton) {
    struct Case {
        const char* name;
        Reply reply;
        const char* error;
    };
    // Only "nodata" has a message of its own; everything else that is not the exact word falls to
    // the internet error. The body is compared untrimmed, so one blank or line break is enough to
    // fail, and a 500 fails even with the right word. The oversized body is 2 << 20 = 2,097,152
    // bytes.
    const Case cases[] = {
        {"nodata", {200, "nodata"}, "Server Connection Error. Try Again"},
        {"a trailing space", {200, "updatesuccess "}, "Internet Connection Error. Try Again"},
        {"a line break", {200, "updatesuccess\n"}, "Internet Connection Error. Try Again"},
        {"another word", {200, "ok"}, "Internet Connection Error. Try Again"},
        {"an empty body", {200, ""}, "Internet Connection Error. Try Again"},
        {"an error status", {500, "updatesuccess"}, "Internet Connection Error. Try Again"},
        {"a body past the limit", {200, std::string(2 << 20, 'u')}, "Internet Connection Error. Try Again"},
        {"not JSON, not text", {200, "\x01\xff{]"}, "Internet Connection Error. Try Again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is saved even when registration fails, so without a fresh start the second case
        // would load with "Ann" stored and open on the views, with no profile panel to register
        // in.
        StartAfresh();
        // Only the registration gets the reply of the case. The lookup still succeeds, so the
        // error line can come from nothing else.
        UseScriptedServer([&](const ReceivedRequest& r) { return r.path == kUpdateUser ? c.reply : Friendly(r); });
        Load(Scenes::kViewSelection);
        Frames(2);
        Register("Ann");
        ASSERT_TRUE(Failed());
        EXPECT_EQ(ErrorLine(), c.error);
        EXPECT_FALSE(Profile().loadingGo->activeSelf());
        EXPECT_TRUE(ProfileShown());
        EXPECT_FALSE(ViewsShown());
        EXPECT_EQ(Progress().userName, "Ann") << "the name is kept before the server answers";
    }
}

TEST_F(ViewSelectionSceneTest, AServerThatAnswersTooLateCountsAsAnInternetError) {
    Settings::Set("net.timeoutSeconds", "0.5");
    // Only the registration waits at the gate, and the test body never opens it, so it is the
    // half-second limit that ends the attempt. The lookup is answered as usual.
    UseScriptedServer([this](const ReceivedRequest& r) {
        if (r.path == kUpdateUser) gate.Wait();
        return Friendly(r);
    });
    Load(Scenes::kViewSelection);
    Frames(2);
    Register("Ann");
    ASSERT_TRUE(Failed());
    EXPECT_EQ(ErrorLine(), "Internet Connection Error. Try Again");
}

TEST_F(ViewSelectionSceneTest, AFailingLookupIsAskedAgainAfterPausesThatDoubleNotInABusyLoop) {
    struct Case {
        const char* name;
        Reply reply;
    };
    for (const Case& c : {Case{"an error status", {503, "busy"}}, Case{"not JSON", {200, "<html>"}},
                          Case{"no countryCode", {200, R"({"status":"fail"})"}}, Case{"not a code", {200, R"({"countryCode":"D3U"})"}}}) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        // Counted in the server's handler and read by the test, which keeps running frames while a
        // handler works, hence atomic. It is declared before the server because the handler holds
        // a reference to it.
        std::atomic<int> lookups{0};
        UseScriptedServer([&](const ReceivedRequest& r) {
            if (r.path == "/json") ++lookups;
            return r.path == "/json" ? c.reply : Friendly(r);
        });
        Load(Scenes::kViewSelection);
        ASSERT_TRUE(RunUntilAnswered([&] { return lookups == 1; }));
        // The clock starts when the first lookup is seen. A busy loop would reach the fourth
        // almost at once, while doubling pauses need at least 1 + 2 + 4 = 7 seconds.
        const double first = Time::realtimeSinceStartup;
        ASSERT_TRUE(RunUntilAnswered([&] { return lookups == 4; }));
        // Pauses of 1, 2 and 4 seconds lie between the first lookup and the fourth.
        EXPECT_GE(Time::realtimeSinceStartup - first, 7.0);
        EXPECT_EQ(Progress().country, "");
        EXPECT_EQ(Progress().flagIndex, -1);
        EXPECT_EQ(Profile().flagPic->sprite, Flags::UnknownFlag());
    }
}

TEST_F(ViewSelectionSceneTest, AGeolocationAddressOfItsOwnIsAskedInsteadOfTheGameServer) {
    UseEmbeddedServer();
    zentara::testing::TestHttpServer geolocation([](const ReceivedRequest& r) {
        return r.path == "/json" ? Reply{200, R"({"countryCode":"FR"})"} : Reply{404, ""};
    });
    // The added slash checks how the address is joined: asking for "//json" would get the 404, as
    // this server answers only to exactly "/json".
    Settings::SetString("geolocation.baseUrl", geolocation.url() + "/");
    Load(Scenes::kViewSelection);
    ASSERT_TRUE(RunUntilAnswered([this] { return !Progress().country.empty(); }));
    EXPECT_EQ(Progress().country, "fr");
    // The embedded server places the machine by its locale and could also say "fr" on a French
    // one, so the count proves who was asked. One request also means that a lookup that succeeded
    // is not repeated.
    EXPECT_EQ(geolocation.requestCount(), 1u);
}

TEST_F(ViewSelectionSceneTest, ACountryWithoutAFlagKeepsTheUnknownFlag) {
    UseScriptedServer([](const ReceivedRequest& r) {
        return r.path == "/json" ? Reply{200, R"({"countryCode":"XK"})"} : Friendly(r);
    });
    Load(Scenes::kViewSelection);
    // Waits for the country and not for the flag index, which stays -1 here. The code is saved
    // although no flag belongs to it.
    ASSERT_TRUE(RunUntilAnswered([this] { return !Progress().country.empty(); }));
    Frames(2);
    EXPECT_EQ(Progress().country, "xk");
    EXPECT_EQ(Progress().flagIndex, -1);
    EXPECT_EQ(Profile().flagPic->sprite, Flags::UnknownFlag());
}

// One view with the values it must leave behind. gyroMode belongs to the game's own progress, the
// VR and AR switches to the second save record. Tests that do not look at the event leave it
// empty.
struct ViewCase {
    const char* button;
    bool gyroMode, vrModeOn, arModeOn;
    const char* event;
};

class ViewChoiceTest : public ViewSelectionSceneTest {
protected:
    void SetUp() override {
        // A stored name makes the scene open on the views, so the tests can click a card without
        // registering first.
        SaveState named;
        named.userName = "Ann";
        StoreProgress(named);
        UseScriptedServer(Friendly);
        CustomAnalytics::eventLogged = [this](const std::string& e) { events.push_back(e); };
        Load(Scenes::kViewSelection);
        Frames(2);
        // Whatever loading the scene logs is dropped, so the list holds only what the test's own
        // clicks cause.
        events.clear();
    }
    // The hook is static and captures this fixture; left in place, the next event would be written
    // into a destroyed list.
    void TearDown() override { CustomAnalytics::eventLogged = nullptr; }
    void ExpectSaved(const ViewCase& c) {
        EXPECT_EQ(Progress().gyroMode, c.gyroMode);
        EXPECT_EQ(Quorin::XR::SaveManager::Instance->state.vrModeOn, c.vrModeOn);
        EXPECT_EQ(Quorin::XR::SaveManager::Instance->state.arModeOn, c.arModeOn);
        // This is expected to be true in every case, for the Normal view and even before any
        // choice, so it is not part of ViewCase.
        EXPECT_TRUE(Quorin::XR::SaveManager::Instance->state.useGyro);
    }
    std::vector<std::string> events;
};

TEST_F(ViewChoiceTest, EachViewIsSavedInBothRecordsLoggedAndFadesToTheHomeScene) {
    Permission::SetGranted(Permission::kCamera, true);
    // Every view but Normal turns gyroMode on. VR and AR each add their own switch, and AV sets
    // both. The camera is granted beforehand because AR and AV would otherwise only ask for it.
    for (const ViewCase& c : {ViewCase{"Normal", false, false, false, "Normal"}, ViewCase{"Gyro", true, false, false, "Gyro"},
                              ViewCase{"VR", true, true, false, "VR"}, ViewCase{"AR", true, false, true, "AR"},
                              ViewCase{"AV", true, true, true, "AV"}}) {
        SCOPED_TRACE(c.button);
        Load(Scenes::kViewSelection);
        Frames(2);
        events.clear();
        ASSERT_TRUE(Click(c.button));
        ExpectSaved(c);
        // Stored at once, not only in memory: a fresh read of the preferences gives the same.
        Progress() = SaveState{};
        // The progress was emptied just before, so the values must come from the store. For Gyro,
        // gyroMode would stay at its default of false if the choice had not been written.
        SaveManager::instance->Load();
        Quorin::XR::SaveManager::Instance->Load();
        ExpectSaved(c);
        ASSERT_TRUE(RunUntilAnswered([&] { return ActiveScene() == Scenes::kMainMenu; }, 10));
        // The home scene is open by now, so only the first event is compared; anything logged
        // later does not matter.
        EXPECT_EQ(events.front(), c.event);
    }
}

TEST_F(ViewChoiceTest, ChoicesClickedWhileTheFadeOutRunsDoNothing) {
    Permission::SetGranted(Permission::kCamera, true);
    // The controls are fetched before the fade begins. Whether the later clicks reach them is left
    // unasserted: what counts is that nothing is logged or saved.
    platform::Selectable* gyro = Control("Gyro");
    platform::Selectable* vr = Control("VR");
    ASSERT_TRUE(gyro && vr);
    ASSERT_TRUE(Click("Normal"));
    ASSERT_TRUE(FadeManager::instance->isFadingOut());
    Click(*gyro);  // two more within a tenth of a second, well inside the fade
    Click(*vr);
    EXPECT_EQ(events, std::vector<std::string>{"Normal"});
    ExpectSaved({"Normal", false, false, false, "Normal"});
    ASSERT_TRUE(RunUntilAnswered([&] { return ActiveScene() == Scenes::kMainMenu; }, 10));
    EXPECT_EQ(events, std::vector<std::string>{"Normal"});
}

TEST_F(ViewChoiceTest, TheCardOfTheViewInUseIsMarkedAndNoOther) {
    const char* const cards[] = {"Normal", "Gyro", "VR", "AR", "AV"};
    for (const ViewCase& c : {ViewCase{"Normal", false, false, false, ""}, ViewCase{"Gyro", true, false, false, ""},
                              ViewCase{"VR", true, true, false, ""}, ViewCase{"AR", true, false, true, ""},
                              ViewCase{"AV", true, true, true, ""}}) {
        SCOPED_TRACE(c.button);
        // The values are set in memory without storing them, so the scene must read the live
        // records when it loads.
        Progress().gyroMode = c.gyroMode;
        Quorin::XR::SaveManager::Instance->state.vrModeOn = c.vrModeOn;
        Quorin::XR::SaveManager::Instance->state.arModeOn = c.arModeOn;
        Load(Scenes::kViewSelection);
        Frames(2);
        for (const char* card : cards) {
            Selectable* control = Control(card);
            ASSERT_NE(control, nullptr);
            Transform* mark = control->transform().Find("CurrentView");
            ASSERT_NE(mark, nullptr);
            // Every card has the mark and only its visibility differs. VR also has gyroMode on, so
            // a mark that followed gyroMode alone would light up Gyro as well.
            EXPECT_EQ(mark->gameObject().activeInHierarchy(), std::string(card) == c.button) << card;
        }
    }
}

TEST_F(ViewChoiceTest, ACameraViewFirstAsksForTheCameraAndIsChosenOnlyByTheNextTap) {
    ASSERT_TRUE(Click("AR"));
    // The first tap only raises the request: one is pending, and neither record nor log has
    // changed. A refusal leaves it at that, and the next tap on a camera view can ask again.
    EXPECT_EQ(Permission::pendingCount(), 1);
    ExpectSaved({"", false, false, false, ""});
    EXPECT_TRUE(events.empty());
    Permission::AnswerPending(false);
    Frames(2);
    ExpectSaved({"", false, false, false, ""});
    ASSERT_TRUE(Click("AV"));
    Permission::AnswerPending(true);
    Frames(2);
    EXPECT_TRUE(events.empty()) << "a granted request chooses nothing by itself";
    EXPECT_EQ(ActiveScene(), Scenes::kViewSelection);
    ASSERT_TRUE(Click("AV"));
    ExpectSaved({"", true, true, true, ""});
    EXPECT_EQ(events, std::vector<std::string>{"AV"});
}

TEST_F(ViewChoiceTest, OnAPhoneWithoutAGyroscopeOnlyTheNormalViewCanBePressed) {
    for (bool gyroscope : {false, true}) {
        SCOPED_TRACE(gyroscope);
        SystemInfo::deviceModel = "phone";
        SystemInfo::supportsGyroscope = gyroscope;
        Load(Scenes::kViewSelection);
        Frames(1);
        // The list keeps its four entries with or without a gyroscope; what changes is whether
        // Control finds something to press. Running the phone without one first also shows that
        // the next load brings the buttons back.
        EXPECT_EQ(Screen().buttons.size(), 4u);
        for (const char* name : {"Gyro", "VR", "AR", "AV"}) EXPECT_EQ(Control(name) != nullptr, gyroscope) << name;
        EXPECT_NE(Control("Normal"), nullptr);
    }
    // A desktop turns the head with the mouse: every view can be chosen there.
    SystemInfo::deviceModel = "desktop";
    SystemInfo::supportsGyroscope = false;
    Load(Scenes::kViewSelection);
    Frames(1);
    for (const char* name : {"Normal", "Gyro", "VR", "AR", "AV"}) EXPECT_NE(Control(name), nullptr) << name;
}

TEST_F(ViewChoiceTest, ThePromotionsOpenTheirStorePagesThenLog) {
    ASSERT_TRUE(Click("Kavrik"));
    ASSERT_TRUE(Click("Solvane"));
    // Asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(Application::openedUrls().size(), 2u);
    EXPECT_EQ(Application::openedUrls()[0], Settings::GetString("pages.kavrikStorePage"));
    EXPECT_EQ(Application::openedUrls()[1], Settings::GetString("pages.solvaneStorePage"));
    EXPECT_EQ(events, (std::vector<std::string>{"Promo", "Promo_Solvane"}));
    EXPECT_EQ(ActiveScene(), Scenes::kViewSelection);
}

TEST_F(ViewChoiceTest, TheBackKeyQuitsTheApp) {
    InputFeed::TapKey(KeyCode::Escape);
    // The key is noticed in the next frame. The quit is recorded as a request, so the test process
    // lives on to check it.
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace zentara::test
