// Every screen whole at every window size: a real window of each size of a table, the screens
// reached as a player reaches them, and each checked from its UI tree. Every control a player
// can press lies wholly on the screen, is what a press at its middle finds (nothing covers it:
// not another control, not the ad banner), and no two of them overlap; controls behind a popup's
// dimmed backdrop wait for the popup to close. The HUD's and the result screen's plates lie on
// the screen apart from each other. ZENTARA_SCREENSHOTS=DIR writes every screen as
// DIR/<size>-<screen>.png.
#include <cstdlib>
#include <sstream>

#include "gameplay/GameController.h"
#include "gameplay/GameOver.h"
#include "platform/app/desktop/MenuWindowFixture.h"
#include "platform/device/Application.h"
#include "platform/services/AdPanel.h"
#include "platform/services/SharePanel.h"
#include "platform/ui/Text.h"

namespace zentara::test {
namespace {

using namespace platform;

struct Size {
    int width, height;
    const char* name;
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << " " << r.width << " x " << r.height << ")";
    return out.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

bool Inside(const Rect& r, float width, float height) {
    return r.x >= -1 && r.y >= -1 && r.xMax() <= width + 1 && r.yMax() <= height + 1;
}

bool Within(const GameObject& go, const GameObject* root) {
    return root && (&go == root || go.transform().IsChildOf(root->transform()));
}

// The longest name the profile takes, in the widest letter.
constexpr const char* kLongName = "WWWWWWWWWWWWWWWW";

class LayoutTest : public MenuWindowTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);  // where SHARE writes its picture
        MenuWindowTest::SetUp();
    }
    void TearDown() override {
        MenuWindowTest::TearDown();
        unsetenv("XDG_CACHE_HOME");
    }

    /// The ad banner's rectangle in screen pixels; empty while none is shown.
    static Rect Banner() {
        GameObject* root = FindByName(AdPanel::kBannerName);
        if (!root || !root->activeInHierarchy()) return {};
        Transform* strip = root->transform().Find("Banner");
        return strip && strip->gameObject().activeInHierarchy() ? RectTransform::Of(strip->gameObject()).screenRect() : Rect{};
    }

    /// Checks the screen as it stands and writes its screenshot.
    void ExpectWhole(const std::string& screen) {
        Frames(2);
        SCOPED_TRACE(std::string(GetParam().name) + " " + screen);
        Shot(std::string(GetParam().name) + "-" + screen);
        const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
        ASSERT_EQ(Screen::width, app->drawableWidth());
        const Rect banner = Banner();
        GameObject* bannerRoot = FindByName(AdPanel::kBannerName);
        std::vector<std::pair<Selectable*, Rect>> front;
        for (Selectable* control : FindObjectsOfType<Selectable>()) {
            if (!control->IsInteractable() || Within(control->gameObject(), bannerRoot)) continue;
            const std::string& name = control->gameObject().name;
            const Rect r = RectTransform::Of(control->gameObject()).screenRect();
            if (r.width <= 0 || r.height <= 0) continue;
            const auto hits = EventSystem::RaycastAll({r.x + r.width / 2, r.y + r.height / 2});
            GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
            if (top && Within(*top, bannerRoot)) {
                ADD_FAILURE() << "the banner covers " << name << " " << Describe(r);
                continue;
            }
            const bool itself = top && Within(*top, &control->gameObject());
            // A popup's backdrop (a graphic that takes presses and is no control) above it covers
            // it until the popup closes; only controls above it and no backdrop is an overlap.
            bool underPopup = false;
            for (const RaycastResult& hit : hits) {
                if (!hit.gameObject || Within(*hit.gameObject, &control->gameObject())) break;
                if (!hit.gameObject->GetComponentInParent<Selectable>()) underPopup = true;
            }
            if (underPopup) continue;
            EXPECT_TRUE(itself) << name << " " << Describe(r) << " cannot be pressed: "
                                << (top ? top->name + " lies over its middle" : std::string("nothing is there"));
            EXPECT_TRUE(Inside(r, width, height)) << name << " " << Describe(r) << " leaves the " << width << " x "
                                                   << height << " screen";
            if (banner.width > 0) {
                EXPECT_FALSE(Overlap(r, banner)) << "the banner covers part of " << name;
            }
            front.emplace_back(control, r);
        }
        ASSERT_FALSE(front.empty()) << "no control to press";
        for (std::size_t i = 0; i < front.size(); ++i)
            for (std::size_t j = i + 1; j < front.size(); ++j) {
                GameObject& a = front[i].first->gameObject();
                GameObject& b = front[j].first->gameObject();
                if (Within(a, &b) || Within(b, &a)) continue;
                EXPECT_FALSE(Overlap(front[i].second, front[j].second))
                    << a.name << " " << Describe(front[i].second) << " overlaps " << b.name << " "
                    << Describe(front[j].second);
            }
    }

    /// The named plates under `root` lie on the screen, apart from each other.
    void ExpectPlatesApart(GameObject& root, const std::vector<std::string>& names) {
        SCOPED_TRACE(std::string(GetParam().name) + " " + root.name);
        const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
        std::vector<std::pair<std::string, Rect>> plates;
        for (const std::string& name : names) {
            Transform* found = root.transform().Find(name);
            ASSERT_NE(found, nullptr) << name;
            if (!found->gameObject().activeInHierarchy()) continue;
            const Rect r = RectTransform::Of(found->gameObject()).screenRect();
            EXPECT_TRUE(Inside(r, width, height)) << name << " " << Describe(r);
            plates.emplace_back(name, r);
        }
        for (std::size_t i = 0; i < plates.size(); ++i)
            for (std::size_t j = i + 1; j < plates.size(); ++j)
                EXPECT_FALSE(Overlap(plates[i].second, plates[j].second)) << plates[i].first << " overlaps " << plates[j].first;
    }

    /// A fresh engine on the stored save, in the window as it is.
    void Restart() {
        Engine::Shutdown();
        Screen::width = app->drawableWidth();  // the engine's reset forgot the window
        Screen::height = app->drawableHeight();
        Scenes::RegisterAll();
    }

    void StartHome() {
        SaveManager* store = GameObject::Create("Store")->AddComponent<SaveManager>();
        store->state.userName = kLongName;
        store->state.flagIndex = 4;
        store->Save();
        Restart();
        SceneManager::LoadSceneImmediately(Scenes::kMainMenu);
        // Other tests' windows take the focus on the shared display; a focus loss in the lobby
        // would send this run home.
        if (BackButton::instance) Destroy(&BackButton::instance->gameObject());
        Wait(2.5);  // faded in; the promotion of the makers' other game comes up
    }
};

TEST_P(LayoutTest, EveryMenuScreenIsWhole) {
    StartHome();
    ExpectWhole("home-promotion");
    ClosePopups();
    ExpectWhole("home");
    ASSERT_TRUE(Press("Settings", [] { return Shown(NCanvas::instance->settings.get()); }));
    ExpectWhole("settings");
    ASSERT_TRUE(Press("Home", [] { return Shown(NCanvas::instance->home.get()); }));
    ASSERT_TRUE(Press("MoreTokens", [] { return Shown(OfferPopup::instance->offerPanel.get()); }));
    ExpectWhole("offer");
    ASSERT_TRUE(Press("NoThanks", [] { return !Shown(OfferPopup::instance->offerPanel.get()); }));
    ClosePopups();
    ASSERT_TRUE(Press("ShareButton", [] { return SharePanel::current != nullptr; }));
    ExpectWhole("share");
    ASSERT_TRUE(Press("Close", [] { return SharePanel::current == nullptr; }));
    MenuManager& menu = *MenuManager::instance;
    ASSERT_TRUE(Press("Multiplayer", [&] { return Shown(menu.multiMainPanel.get()); }));
    ExpectWhole("multiplayer");
    Time::timeScale = 0;  // the search waits for the server, however slow
    ASSERT_TRUE(Press("FindOpponent", [] { return OpenLobby() != nullptr; }));
    ExpectWhole("lobby");
    // The player's card shows the long name on one line, shortened inside the card.
    NPreMultiplayer& lobby = *OpenLobby();
    ASSERT_TRUE(lobby.playerNameText);
    EXPECT_EQ(lobby.playerNameText->text, kLongName);
    EXPECT_EQ(lobby.playerNameText->horizontalOverflow, HorizontalWrapMode::Ellipsis);
    const Rect name = RectTransform::Of(lobby.playerNameText->gameObject()).screenRect();
    const Rect card = RectTransform::Of(lobby.playerNameText->transform().parent()->gameObject()).screenRect();
    EXPECT_GE(name.x, card.x) << Describe(name) << " in " << Describe(card);
    EXPECT_LE(name.xMax(), card.xMax()) << Describe(name) << " in " << Describe(card);
}

TEST_P(LayoutTest, TheHudAndTheResultScreensAreWhole) {
    for (int mode : {0, 1}) {  // a career level, a match
        SCOPED_TRACE(mode == 0 ? "career" : "multiplayer");
        const std::string shot = std::string(GetParam().name) + (mode == 0 ? "-career" : "-multiplayer");
        SaveManager* store = GameObject::Create("Store")->AddComponent<SaveManager>();
        store->state.userName = "Ann";
        store->state.flagIndex = 4;
        store->state.gameModeSelected = mode;
        store->state.oppName = "<size=400>WWWWWWWWWWWWWWWW";  // markup from outside, and too long
        store->state.oppCountry = -1;
        store->Save();
        Restart();
        SceneManager::LoadSceneImmediately(Scenes::kGame);
        Wait(1.2);
        GameObject* gun = FindByName("Gun");
        ASSERT_NE(gun, nullptr);
        Shot(shot + "-hud");
        GameObject* hud = FindByName("HUD");
        ASSERT_NE(hud, nullptr);
        // A new player's first game: the tutorial's line is up too, and reads clear of the rest.
        EXPECT_TRUE(hud->transform().Find("Tutorial")->gameObject().activeInHierarchy());
        ExpectPlatesApart(*hud, {"Score", "Objectives", "Timer", "OpponentScore", "Health", "Tutorial"});
        EXPECT_EQ(hud->transform().Find("OpponentScore")->gameObject().activeInHierarchy(), mode == 1);

        GameController& controller = *GameController::instance;
        GameOver& gameOver = *controller.GetComponent<GameOver>();
        controller.score = 137;
        gameOver.OnGameOver(true);
        Frames(2);
        Shot(shot + "-result");
        EXPECT_FALSE(hud->activeInHierarchy());
        EXPECT_FALSE(gun->activeInHierarchy()) << "the gun would be drawn over the result";
        if (mode == 0) {
            GameObject& card = gameOver.careerGo->transform().Find("Card")->gameObject();
            ExpectPlatesApart(*gameOver.careerGo, {"Card"});
            ExpectPlatesApart(card, {"StatusBg", "LevelText", "Score", "Tokens"});
            continue;
        }
        ExpectPlatesApart(*gameOver.multiGo, {"Heading", "Player", "Opponent"});
        EXPECT_FALSE(gameOver.oppName->supportRichText) << "a name's markup would reshape the screen";
        EXPECT_EQ(gameOver.oppName->horizontalOverflow, HorizontalWrapMode::Ellipsis);
        EXPECT_EQ(gameOver.oppFlag->sprite, gameOver.unknownFlagSprite) << "no country: the unknown flag, shown";
        EXPECT_TRUE(gameOver.oppFlag->enabled());
    }
}

// 16:9 at two sizes, 4:3, 16:10, 21:9, and two portrait windows (a phone's 9:16 and 500 × 700).
INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutTest,
                         ::testing::Values(Size{1280, 720, "1280x720"}, Size{1920, 1080, "1920x1080"},
                                           Size{800, 600, "800x600"}, Size{1440, 900, "1440x900"},
                                           Size{2520, 1080, "2520x1080"}, Size{540, 960, "540x960"},
                                           Size{500, 700, "500x700"}),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentara::test
