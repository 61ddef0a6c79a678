// The menus in a real 1280 × 720 window, clicked through with the mouse: each screen is drawn
// where its buttons are, so what a player presses is what they see. With ZENTARA_SCREENSHOTS set
// to a directory, every screen is also written there as PNG for a person to look at.
#include "platform/app/desktop/MenuWindowFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

using MenuScreensTest = MenuWindowTest;

TEST_F(MenuScreensTest, AFirstStartIsDrawnScreenByScreenWhereItsButtonsAre) {
    SceneManager::LoadSceneImmediately(Scenes::kViewSelection);
    // Other tests' windows come and go on the same display and take the focus; with multiplayer
    // chosen, a focus loss would send this run home (the rule the headless tests check).
    Destroy(&BackButton::instance->gameObject());
    Wait(1.2);  // faded in
    Shot("0-profile");
    // The Done button's face is the green drawn at its middle.
    const std::uint32_t done = Face("Done");
    EXPECT_GT(Green(done), Red(done) + 40);
    ProfileManager& profile = *ProfileManager::instance;
    ASSERT_TRUE(Press("Done", [&] { return Shown(profile.errorTextGo.get()); }));
    Shot("0-profile-no-name");
    ASSERT_TRUE(Press("NameField", [&] { return profile.usenameIp->isFocused(); }));
    InputFeed::TypeText("Ann");
    Frames(2);
    ASSERT_TRUE(Press("Done", [&] { return Shown(profile.loadingGo.get()) || !Shown(&profile.gameObject()); }));
    ASSERT_TRUE(Until([] { return !ProfileManager::instance || !ProfileManager::instance->gameObject().activeInHierarchy(); }));
    Wait(0.5);
    Shot("0-views");
    // Chosen: the screen begins to fade out towards the home scene.
    ASSERT_TRUE(Press("Normal", [] { return FadeManager::instance->fadeImage->color.a > 0; }));
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().buildIndex == Scenes::kMainMenu; }));
    Wait(1.2);
    Shot("1-home");
    const std::uint32_t settings = Face("Settings");
    EXPECT_GT(Blue(settings), Green(settings) + 40) << "the violet settings button";
    Wait(2.5);  // the makers' promotion comes up over home after two seconds: closed first
    ClosePopups();

    MenuManager& menu = *MenuManager::instance;
    ASSERT_TRUE(Press("Career", [&] { return Shown(menu.objectivesPanel.get()); }));
    Shot("1-career");
    ASSERT_TRUE(Press("ObjectivesBack", [&] { return Shown(menu.playModesPanel.get()); }));
    ASSERT_TRUE(Press("Multiplayer", [&] { return Shown(menu.multiMainPanel.get()); }));
    Shot("1-multiplayer");
    // The search gives up after ten seconds of game time: the clock holds while the server
    // answers, however slowly a loaded machine lets it; the countdown runs on real time.
    Time::timeScale = 0;
    ASSERT_TRUE(Press("FindOpponent", [] { return OpenLobby() != nullptr; }));
    Shot("1-lobby-searching");
    ASSERT_TRUE(Until([] { return OpenLobby()->infoText->text == "Starting Match In 3"; }));
    Time::timeScale = 1;
    ASSERT_TRUE(Until([] { return OpenLobby()->infoText->text == "Starting Match In 2"; }));
    Shot("1-lobby-countdown");
    ASSERT_TRUE(Press("Home", [] { return OpenLobby() == nullptr; }));
    Wait(2.5);  // the promotion of the makers' other game comes up over home
    Shot("1-home-promotion");
    ClosePopups();
    ASSERT_TRUE(Press("MultiBack", [&] { return Shown(menu.playModesPanel.get()); }));
    ASSERT_TRUE(Press("Settings", [] { return Shown(NCanvas::instance->settings.get()); }));
    Shot("1-settings");
    ASSERT_TRUE(Press("Home", [] { return Shown(NCanvas::instance->home.get()); }));
    ASSERT_TRUE(Press("MoreTokens", [] { return Shown(OfferPopup::instance->offerPanel.get()); }));
    Shot("1-offer");
    ASSERT_TRUE(Press("NoThanks", [] { return !Shown(OfferPopup::instance->offerPanel.get()); }));
}

TEST_F(MenuScreensTest, TheHeadTrackedViewsMenuIsDrawnInTheWorldWhereTheMouseFindsIt) {
    SaveManager* store = GameObject::Create("Store")->AddComponent<SaveManager>();
    store->state.userName = "Ann";
    store->state.gyroMode = true;
    store->Save();
    Engine::Shutdown();
    Scenes::RegisterAll();
    SceneManager::LoadSceneImmediately(Scenes::kMainMenu);
    Wait(1.2);
    Shot("1-xr-home");
    const std::uint32_t career = Face("Career");
    EXPECT_GT(Blue(career), Red(career) + 40) << "the cyan career button, drawn where the mouse presses it";
    ASSERT_TRUE(Press("Multiplayer", [] { return OpenLobby() != nullptr; }));
    Wait(0.5);
    Shot("1-xr-lobby");
}

}  // namespace
}  // namespace zentara::test
