// Scene 1 as a player meets it: the progress and the armour the save earns, the carousel, the
// play-mode menu, the settings with their pages, the offer, the head-tracked views' menu, and the
// back key and focus rules of the home scene.
#include <limits>
#include <string>
#include <vector>

#include "analytics/CustomAnalytics.h"
#include "content/Armours.h"
#include "content/MenuSceneFixture.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "ui/FadeManager.h"
#include "ui/NCanvas.h"
#include "ui/OfferPopup.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/NHomeManager.h"
#include "ui/menus/XRMenu.h"
#include "xr/ModeSelector.h"
#include "xr/VRInteractive.h"
#include "xr/VRRaycaster.h"

using namespace platform;
using zentara::testing::ReceivedRequest;
using zentara::testing::Reply;

namespace zentara::test {
namespace {

// Opens the home scene on a prepared save, clicks its controls by name and checks what came of it:
// panel states, the progress record, opened pages, logged events and the active scene. OpenHome is
// the usual way in; it stores the save, starts a scripted server, loads the scene and runs a few
// frames. A test that opens the scene more than once calls StartAfresh in between, so that no
// object or save carries over. The derived fixture takes the same path with a gyro save, which
// brings up the head-tracked menu.
class MainMenuSceneTest : public MenuSceneTest {
protected:
    // The hook is static and captures this fixture, so it has to be taken back when the fixture
    // ends.
    MainMenuSceneTest() {
        CustomAnalytics::eventLogged = [this](const std::string& e) { events.push_back(e); };
    }
    // The base destructor shuts the engine down after `events` is already destroyed. Clearing the
    // hook first keeps an event logged during that shutdown from reaching a dead vector.
    ~MainMenuSceneTest() override { CustomAnalytics::eventLogged = nullptr; }

    /// The home scene on a save with this progress (a registered player in the normal view).
    void OpenHome(SaveState progress = {}) {
        // A default SaveState has its empty name filled in here, which is what makes the player a
        // registered one.
        if (progress.userName.empty()) progress.userName = "Ann";
        // This shuts the engine down and registers the scenes again, so it must come before the
        // load, and pointers to earlier scene objects end here.
        StoreProgress(progress);
        // Set before the load, because it changes the server address that requests from the
        // opening scene would use. It answers each request with 200.
        UseScriptedServer([](const ReceivedRequest&) { return Reply{200, "ok"}; });
        Load(Scenes::kMainMenu);
        Frames(3);
        // Events logged while the scene opened are dropped, so a test can compare the whole list
        // with what its own clicks caused.
        events.clear();
    }
    // The search takes in inactive objects too, as either menu may be hidden. It needs a loaded
    // home scene: front() on an empty result is undefined.
    NHomeManager& Home() const { return *FindObjectsOfType<NHomeManager>(true).front(); }
    XRMenu& Xr() const { return *FindObjectsOfType<XRMenu>(true).front(); }
    /// Which of the home scene's three panels are shown: home 1, lobby 2, settings 4.
    int Panels() const {
        const NCanvas& c = *NCanvas::instance;
        // The flags add up, so home and settings together would give 5. A result of exactly 4
        // therefore also proves that the other two panels are hidden.
        return (c.home->activeSelf() ? 1 : 0) | (c.preMulti->activeSelf() ? 2 : 0) | (c.settings->activeSelf() ? 4 : 0);
    }
    std::vector<std::string> events;
};

TEST_F(MainMenuSceneTest, TheHomePanelShowsTheProgressAndPutsOnTheBestArmourTheProgressEarns) {
    struct Case {
        int level, wins, tokens;
        int armour;
    };
    // Progress = wins + levels beyond the first; the armours ask for 0, 2, 5, 10 and 20.
    constexpr int kTop = std::numeric_limits<int>::max();
    // Level 2 with 4 wins gives 4 + 1 = 5, just enough for armour 2; level 4 with 7 wins gives 10,
    // just enough for armour 3. In the last row the sum is larger than an int can hold, and the
    // top armour is still expected.
    for (const Case& c : {Case{1, 0, 0, 0}, Case{3, 0, 200, 1}, Case{2, 4, 500, 2}, Case{4, 7, 0, 3}, Case{1, 25, 40, 4},
                          Case{21, 0, 2000, 4}, Case{kTop, kTop, kTop, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", wins " + std::to_string(c.wins));
        StartAfresh();
        SaveState progress;
        progress.playerLevel = c.level;
        progress.multiWins = c.wins;
        progress.tokens = c.tokens;
        OpenHome(progress);
        // The expected name, sprite, health and damage come from the armour table itself, so only
        // the choice of the row is fixed by the cases.
        const CharStats& armour = Armours::Table()[static_cast<std::size_t>(c.armour)];
        EXPECT_EQ(Home().tokensText->text, std::to_string(c.tokens));
        EXPECT_EQ(Home().careerLevText->text, "Career Level : " + std::to_string(c.level));
        EXPECT_EQ(Home().multiWinsText->text, "Multiplayer Wins : " + std::to_string(c.wins));
        EXPECT_EQ(Home().bestCharIndex, c.armour);
        EXPECT_EQ(Home().armorIndex, c.armour) << "the carousel opens on the armour in use";
        EXPECT_EQ(Home().suitNameText->text, armour.exosuit);
        EXPECT_EQ(Home().charImg->sprite, armour.sprite);
        // Stored, not only shown: the next game plays with it.
        SaveManager::instance->Load();
        EXPECT_EQ(Progress().armorSelected, c.armour);
        EXPECT_FLOAT_EQ(Progress().health, static_cast<float>(armour.health));
        EXPECT_FLOAT_EQ(Progress().damage, static_cast<float>(armour.damage));
        // Unlocking has no gaps: with armour 2 as the best, flags 0 to 2 are set and 3 and 4 are
        // clear.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Progress().unlockedArmors[static_cast<std::size_t>(i)], i <= c.armour) << i;
    }
}

TEST_F(MainMenuSceneTest, BrowsingShowsALockedArmoursRequirementButPlaysWithTheBestOne) {
    SaveState progress;
    progress.playerLevel = 3;  // progress 2: Ranger is the best
    OpenHome(progress);
    EXPECT_TRUE(Home().navBtns[0]->activeSelf());
    ASSERT_TRUE(Click("Next"));
    // Armour 2 asks for a progress of 5 and this save has 2, so the card shows its requirement in
    // place of the suit name.
    EXPECT_EQ(Home().armorIndex, 2);
    EXPECT_FALSE(Home().suitNameText->gameObject().activeSelf());
    EXPECT_TRUE(Home().lockText->gameObject().activeSelf());
    EXPECT_EQ(Home().lockText->text, "Win 5 Games");
    // Browsing moves armorIndex only; the armour to play with stays at 1.
    EXPECT_EQ(Progress().armorSelected, 1);
    // Click returns false once no active Next button is found, so the loop ends only because the
    // carousel hides the button on its last card.
    while (Click("Next")) {
    }
    EXPECT_EQ(Home().armorIndex, 4);
    EXPECT_FALSE(Home().navBtns[1]->activeSelf()) << "no next button on the last armour";
    EXPECT_EQ(Home().lockText->text, "Win 20 Games");
    while (Click("Previous")) {
    }
    EXPECT_EQ(Home().armorIndex, 0);
    EXPECT_FALSE(Home().navBtns[0]->activeSelf());
    EXPECT_TRUE(Home().suitNameText->gameObject().activeSelf());
    // Two steps from card 0 lead back to card 2, which is locked, so the career game below starts
    // while the shown card and the chosen armour differ.
    ASSERT_TRUE(Click("Next"));
    ASSERT_TRUE(Click("Next"));
    // Career from a locked card: the game scene at once, without a fade, with the best armour.
    ASSERT_TRUE(Click("Career"));
    ASSERT_TRUE(Click("PlayCareer"));
    EXPECT_EQ(ActiveScene(), Scenes::kGame);
    EXPECT_EQ(Progress().gameModeSelected, 0);
    EXPECT_EQ(Progress().armorSelected, 1);
    // The health of armour 1, the best one earned, and not that of the locked card on display.
    EXPECT_FLOAT_EQ(Progress().health, 1300);
}

TEST_F(MainMenuSceneTest, ThePlayModeTagsNameTheirUnlockLevelUntilItIsReached) {
    struct Case {
        int level;
        const char* timeAttack;
        const char* survival;
    };
    // The levels lie on both sides of the two limits: 4 is below both, 5 reaches only the first, 6
    // reaches both, and 40 shows that nothing changes further up.
    for (const Case& c : {Case{4, "Unlocks At Level 5", "Unlocks At Level 6"},
                          Case{5, "Score Maximum In 60 Seconds", "Unlocks At Level 6"},
                          Case{6, "Score Maximum In 60 Seconds", "How Long You Can Survive?"},
                          Case{40, "Score Maximum In 60 Seconds", "How Long You Can Survive?"}}) {
        SCOPED_TRACE(c.level);
        StartAfresh();
        SaveState progress;
        progress.playerLevel = c.level;
        OpenHome(progress);
        EXPECT_EQ(MenuManager::instance->timeAttackTagText->text, c.timeAttack);
        EXPECT_EQ(MenuManager::instance->survivalTagText->text, c.survival);
        // The locked modes open nothing, whatever their tag says.
        ASSERT_TRUE(Click("TimeAttack"));
        ASSERT_TRUE(Click("Survival"));
        // The same is expected in each row, so reaching the level changes the text but not what a
        // click does.
        EXPECT_TRUE(MenuManager::instance->playModesPanel->activeSelf());
        EXPECT_EQ(MenuManager::instance->playMode, 3);
    }
}

// OpenHome is not used here because it runs three frames after the load, too many to tell the
// first frame's work from the second's.
TEST_F(MainMenuSceneTest, TheMenuSetsTheClockGoingAgainAndAppliesTheSavedViewTwoFramesLater) {
    SaveState progress;
    progress.userName = "Ann";
    progress.gyroMode = true;
    StoreProgress(progress);
    UseScriptedServer([](const ReceivedRequest&) { return Reply{200, "ok"}; });
    // Set after StoreProgress and right before the load, so that the scene itself has to put the
    // clock back to 1.
    Time::timeScale = 0;  // a paused game was left
    Load(Scenes::kMainMenu);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    Frames(1);  // the mode selector has applied the saved view (none: Gyro)
    ASSERT_TRUE(Quorin::XR::ModeSelector::instance);
    // gyroMode in the progress record does not switch the VR camera on; that follows vrModeOn in
    // the separate XR record, changed below.
    EXPECT_FALSE(Quorin::XR::ModeSelector::instance->vrCamObject->activeSelf());
    // A view saved now is what the menu applies on its second frame.
    Quorin::XR::SaveManager::Instance->state.vrModeOn = true;
    Quorin::XR::SaveManager::Instance->state.arModeOn = true;
    Frames(2);
    EXPECT_TRUE(Quorin::XR::ModeSelector::instance->vrCamObject->activeSelf());
    EXPECT_TRUE(Quorin::XR::ModeSelector::instance->arMode->enabled());
}

TEST_F(MainMenuSceneTest, MultiplayerOpensItsPanelAndBackStoresCareer) {
    OpenHome();
    ASSERT_TRUE(Click("Multiplayer"));
    EXPECT_TRUE(MenuManager::instance->multiMainPanel->activeSelf());
    // Of the multiplayer panel's three parts only this one may be visible at first.
    EXPECT_TRUE(MenuManager::instance->betGo->activeSelf());
    EXPECT_FALSE(MenuManager::instance->connGo->activeSelf());
    EXPECT_FALSE(MenuManager::instance->matchGo->activeSelf());
    // Multiplayer is chosen and stored first. Without this, the career value 0 checked below could
    // simply be the default.
    Progress().gameModeSelected = 1;
    SaveManager::instance->UpdateState();
    ASSERT_TRUE(Click("MultiBack"));
    EXPECT_TRUE(MenuManager::instance->playModesPanel->activeSelf());
    EXPECT_EQ(Progress().gameModeSelected, 0);
    // Reading the record back replaces the state in memory, so the last check cannot pass on a
    // value that was never written.
    SaveManager::instance->Load();
    EXPECT_EQ(Progress().gameModeSelected, 0) << "saved, not only set";
}

TEST_F(MainMenuSceneTest, SettingsOpensAloneItsPagesOpenBeforeTheirEventsReachTheServer) {
    OpenHome();
    EXPECT_EQ(Panels(), 1);
    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(Panels(), 4);
    ASSERT_TRUE(Click("Rate"));
    ASSERT_TRUE(Click("Follow"));
    // Checked right after the clicks, before any waiting for the server: the pages must not depend
    // on its answer. The size is asserted because the next lines index the list.
    ASSERT_EQ(Application::openedUrls().size(), 2u);
    EXPECT_EQ(Application::openedUrls()[0], Settings::GetString("pages.playStorePage"));
    EXPECT_EQ(Application::openedUrls()[1], Settings::GetString("pages.socialPage"));
    EXPECT_EQ(events, (std::vector<std::string>{"Rate_Us", "Follow"}));
    // Requests travel on another thread, so the test polls between frames. Each poll walks the
    // whole request list from zero and counts only forms whose _event is one of the two names, so
    // other traffic does not matter.
    ASSERT_TRUE(RunUntilAnswered([this] {
        int sent = 0;
        for (const ReceivedRequest& r : scripted->requests())
            for (const auto& [field, value] : r.form)
                if (field == "_event" && (value == "Rate_Us" || value == "Follow")) ++sent;
        return sent == 2;
    }));
    ASSERT_TRUE(Click("Home"));
    EXPECT_EQ(Panels(), 1);
}

TEST_F(MainMenuSceneTest, TheStoreButtonsOfTheHomePanelOpenTheirPages) {
    OpenHome();
    for (const char* name : {"MoreGames", "Kavrik", "Solvane", "Fyrlon"}) ASSERT_TRUE(Click(name)) << name;
    // Comparing whole lists checks the order as well, and that each click opened one page and
    // logged one event, with nothing extra.
    EXPECT_EQ(Application::openedUrls(),
              (std::vector<std::string>{Settings::GetString("pages.developerPage"), Settings::GetString("pages.kavrikStorePage"),
                                        Settings::GetString("pages.solvaneStorePage"), Settings::GetString("pages.fyrlonStorePage")}));
    EXPECT_EQ(events, (std::vector<std::string>{"More_Games", "Promo", "Promo_Solvane", "Promo_Fyrlon"}));
}

TEST_F(MainMenuSceneTest, TheTokensButtonOffersAVideoAndNoThanksClosesIt) {
    OpenHome();
    ASSERT_TRUE(Click("MoreTokens"));
    EXPECT_EQ(events, std::vector<std::string>{"ShowTokensOffer"});
    Frames(1);
    EXPECT_TRUE(OfferPopup::instance->offerPanel->activeSelf());
    EXPECT_TRUE(OfferPopup::instance->freeTokensAdBtn->activeSelf());
    EXPECT_FALSE(OfferPopup::instance->freeEnergyAdBtn->activeSelf());
    // The result is left unasserted because it says only that a Career button exists. The press
    // goes to whatever lies on top at that spot, here the offer, so the objectives panel has to
    // stay closed.
    Click("Career");
    EXPECT_FALSE(MenuManager::instance->objectivesPanel->activeSelf()) << "the offer covers the menu";
    ASSERT_TRUE(Click("NoThanks"));
    EXPECT_FALSE(OfferPopup::instance->offerPanel->activeSelf());
    EXPECT_EQ(events.back(), "OfferNoThanks");
}

TEST_F(MainMenuSceneTest, ViewsGoesBackToViewSelectionAtOnce) {
    OpenHome();
    ASSERT_TRUE(Click("ViewSelection"));
    // Click runs just two frames, so a scene change that waited for a fade would not have happened
    // yet.
    EXPECT_EQ(ActiveScene(), Scenes::kViewSelection);
}

TEST_F(MainMenuSceneTest, LeavingTheAppWithMultiplayerChosenReloadsHomeACareerChoiceStays) {
    OpenHome();
    // A reloaded home scene has the same build index, so the handle is what tells one load from
    // the next.
    const int handle = SceneManager::GetActiveScene().handle;
    // The flag and the broadcast go together: one sets the state the application reports, the
    // other tells the scene's objects about the change.
    Application::SetFocused(false);
    SceneLoop::BroadcastApplicationFocus(false);
    RunSeconds(1.5);
    EXPECT_EQ(SceneManager::GetActiveScene().handle, handle) << "career is chosen: nothing happens";
    Application::SetFocused(true);
    SceneLoop::BroadcastApplicationFocus(true);
    ASSERT_TRUE(Click("Multiplayer"));
    ASSERT_TRUE(Click("FindOpponent"));
    EXPECT_EQ(Panels(), 2);
    // FindOpponent has made multiplayer the chosen mode, which is the only thing that sets this
    // loss of focus apart from the first one.
    EXPECT_EQ(Progress().gameModeSelected, 1);
    Application::SetFocused(false);
    SceneLoop::BroadcastApplicationFocus(false);
    // The 10 seconds are real time and only guard against a hang; the wait ends on the first frame
    // with a new handle.
    ASSERT_TRUE(RunUntilAnswered([&] { return SceneManager::GetActiveScene().handle != handle; }, 10));
    EXPECT_EQ(ActiveScene(), Scenes::kMainMenu);
    Frames(2);
    EXPECT_EQ(Panels(), 1) << "a freshly loaded home scene";
}

TEST_F(MainMenuSceneTest, TheBackKeyQuitsFromHome) {
    OpenHome();
    InputFeed::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
}

// Runs the same home scene with gyroMode saved. Level 3 gives a progress of 2, so the armour on
// show is Ranger.
class HeadTrackedHomeTest : public MainMenuSceneTest {
protected:
    void OpenHeadTracked() {
        SaveState progress;
        progress.userName = "Ann";
        progress.gyroMode = true;
        progress.playerLevel = 3;
        OpenHome(progress);
    }
};

TEST_F(HeadTrackedHomeTest, TheHeadTrackedViewsGetTheirOwnMenuTheNormalViewTheScreenOne) {
    // The normal view comes first as the counterpart: exactly one of the two menus is active in
    // either view.
    OpenHome();
    EXPECT_FALSE(Xr().xrMenu->activeSelf());
    EXPECT_TRUE(Xr().normalMenu->activeSelf());
    StartAfresh();
    OpenHeadTracked();
    EXPECT_TRUE(Xr().xrMenu->activeSelf());
    EXPECT_FALSE(Xr().normalMenu->activeSelf());
    EXPECT_TRUE(Xr().home->activeSelf());
    EXPECT_FALSE(Xr().preMulti->activeSelf());
    EXPECT_EQ(Xr().levelText->text, "Career Level : 3");
    EXPECT_EQ(Xr().suitNameText->text, "Ranger");
    EXPECT_EQ(Xr().charStats.size(), Armours::Table().size()) << "the table of the normal home panel";
}

TEST_F(HeadTrackedHomeTest, ItsButtonsWorkWithTheMouse) {
    OpenHeadTracked();
    // Click finds the spot through the lens correction, so a button hanging in the world is hit
    // where it is drawn.
    ASSERT_TRUE(Click("Multiplayer"));
    EXPECT_FALSE(Xr().home->activeSelf());
    EXPECT_TRUE(Xr().preMulti->activeSelf());
    // One click both opens the lobby panel and chooses the mode, without the FindOpponent step of
    // the screen menu.
    EXPECT_EQ(Progress().gameModeSelected, 1);
    ASSERT_TRUE(Click("Home"));
    EXPECT_TRUE(Xr().home->activeSelf());
    ASSERT_TRUE(Click("Rate"));
    EXPECT_EQ(Application::openedUrls().back(), Settings::GetString("pages.playStorePage"));
    EXPECT_EQ(events.back(), "Rate_Us");
    // Career starts the game directly here, with no PlayCareer click in between.
    ASSERT_TRUE(Click("Career"));
    EXPECT_EQ(ActiveScene(), Scenes::kGame);
}

TEST_F(HeadTrackedHomeTest, AGazeThatMovesOntoAButtonAndRestsThereForASecondPressesIt) {
    OpenHeadTracked();
    Selectable* views = Control("ViewSelection");
    ASSERT_NE(views, nullptr);
    auto* collider = views->GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr) << "world-space buttons carry colliders for the gaze";
    Camera* head = Camera::main();
    ASSERT_NE(head, nullptr);
    // The collider's centre is in the button's own space and has to be turned into a world
    // position before the head can be aimed at it.
    const Vector3 target = views->transform().TransformPoint(collider->center);
    // Looking straight ahead first lets the later turn count as moving onto the button, which a
    // press requires.
    InputFeed::SetHeadOrientation(Quaternion::identity());
    RunSeconds(1.1);  // the gaze wakes a second after the scene starts
    InputFeed::SetHeadOrientation(Quaternion::LookRotation(target - head->transform().position()));
    // Enough frames for the ray to find the button, yet far fewer than the second of rest that
    // presses it.
    Frames(5);
    ASSERT_NE(head->GetComponent<Quorin::XR::VRRaycaster>()->gazed(), nullptr) << "the ray finds the button";
    EXPECT_EQ(ActiveScene(), Scenes::kMainMenu) << "not before the dwell time";
    ASSERT_TRUE(RunUntilAnswered([this] { return ActiveScene() == Scenes::kViewSelection; }, 10));
}

// Back home after a game the head still points where it did: at CAREER, say. That is not a
// press; only moving off and back on is.
TEST_F(HeadTrackedHomeTest, AHomeOpenedWithTheGazeOnCareerStartsNoGameUntilTheGazeComesBack) {
    OpenHeadTracked();
    InputFeed::SetHeadOrientation(Quaternion::identity());
    Frames(1);
    Selectable* career = Control("Career");
    ASSERT_NE(career, nullptr);
    int presses = 0;
    // An extra listener counts presses, so the test can tell one press from several, which the
    // change of scene alone would not show.
    career->GetComponent<Button>()->onClick.AddListener([&presses] { ++presses; });
    Camera* head = Camera::main();
    const Vector3 target = career->transform().TransformPoint(career->GetComponent<BoxCollider>()->center);
    const Quaternion onCareer = Quaternion::LookRotation(target - head->transform().position());
    InputFeed::SetHeadOrientation(onCareer);
    Frames(1);  // resting on it before the gaze wakes
    // Long enough for the gaze to wake and for several dwell times to pass, so a press that was
    // merely late would show up.
    RunSeconds(10);
    auto* gaze = head->GetComponent<Quorin::XR::VRRaycaster>();
    // Proves that the ray does hit the button; otherwise zero presses could just mean a missed
    // aim.
    EXPECT_EQ(gaze->gazed(), career->GetComponent<Quorin::XR::VRInteractive>()) << "the reticle is on CAREER";
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(ActiveScene(), Scenes::kMainMenu);

    InputFeed::SetHeadOrientation(Quaternion::Euler(0, 90, 0));  // off every button
    // Frames must run while the head is turned away, or the raycaster would never see the gaze
    // leave.
    Frames(2);
    InputFeed::SetHeadOrientation(onCareer);
    // The same orientation as before now leads to a press, so leaving and returning is what made
    // the difference.
    ASSERT_TRUE(RunUntilAnswered([&presses] { return presses > 0; }, 10));
    EXPECT_EQ(presses, 1);
}

TEST_F(HeadTrackedHomeTest, TheBackKeyStartsTheFadeToViewSelectionAsTheAppQuits) {
    OpenHeadTracked();
    RunSeconds(1.2);  // the scene has faded in
    // The fade has to be at zero first, so that any alpha above it later comes from the back key.
    ASSERT_FLOAT_EQ(FadeManager::instance->fadeImage->color.a, 0.0f);
    InputFeed::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
    app.RunFrame();  // frames past the quit, which the fixture's Frames would not run
    app.RunFrame();
    EXPECT_GT(FadeManager::instance->fadeImage->color.a, 0.0f) << "the head-tracked menu fades out as well";
}

}  // namespace
}  // namespace zentara::test
