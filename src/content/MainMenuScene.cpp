// Scene 1, "1_MainMenu": the home scene. The screen-space menu (home with the armour carousel
// and the play modes, the lobby, the settings) for the normal view; a world-space menu in front
// of the player for the head-tracked views; the offer popup; and the play-mode menu's start-up.
#include "ads/AdManager.h"
#include "content/HeadTrackedMenu.h"
#include "content/HomeWidgets.h"
#include "content/MenuBackdrop.h"
#include "content/MenuKit.h"
#include "content/SceneServices.h"
#include "content/SocialControls.h"
#include "content/Scenes.h"
#include "content/ViewRig.h"
#include "online/NPreMultiplayer.h"
#include "social/NotifyManager.h"
#include "ui/CanvasScaler.h"
#include "ui/NCanvas.h"
#include "ui/OfferPopup.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/NHomeManager.h"
#include "ui/menus/NSettingsManager.h"
#include "ui/menus/XRMenu.h"
#include "xr/GyroControl.h"
#include "xr/VRRaycaster.h"

using namespace platform;
using zentara::Ui::Box;

namespace zentara::Scenes {
namespace {

using Menu::Icon;

// The view rig over the backdrop: the saved view applies here. In the head-tracked views the head
// follows the head tracking (the mouse on a desktop), so their menu can be looked at and gazed on.
void BuildCamera(std::vector<GameObject*> scenery) {
    // The scenery list is moved into the rig's settings, so it must not be read here afterwards.
    ViewRig rig = BuildViewRig({nullptr, std::move(scenery), {}, nullptr, true});
    auto* head = rig.head->AddComponent<HeadTrackedMenu>();
    head->headTracking = rig.gyroControl;
    // The reticle's canvas is reached through its progress bar, so HeadTrackedMenu gets the whole
    // reticle and not just the bar.
    head->gaze = &rig.gaze->progressBar->canvas()->gameObject();
}

// Shows `show` and hides `hide` when the button is clicked: a plain scene binding.
void Switch(Button& button, GameObject& show, GameObject& hide) {
    // The click comes long after this function has returned, so the handler holds Refs and tests
    // each one before use. Hiding comes first, so the two panels are not both on at any point.
    Ref<GameObject> on(&show), off(&hide);
    button.onClick.AddListener([on, off] {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
    });
}

// ---- the play modes, beside the armour card ----

struct PlayModes {
    GameObject* modes;
    GameObject* objectives;
    GameObject* multi;
};

// The button itself gets an empty label, as the title and the smaller tag line below it take its
// place. The tag is returned blank: the caller either writes a fixed text into it or hands it to
// the menu to fill.
Text* ModeEntry(GameObject& list, const std::string& name, float y, const std::string& title, Color accent, Icon icon,
                MenuManager& menu, void (MenuManager::*onClick)()) {
    Button* entry = Menu::Ghost(name, list, {{0.5f, 1}, {0, y}, {700, 110}}, "", accent);
    Menu::IconImage("Icon", entry->gameObject(), {{0, 0.5f}, {70, 0}, {64, 64}}, icon, accent);
    Menu::Title("Title", entry->gameObject(), {{0, 0.5f}, {400, 18}, {520, 60}}, title, 42, Color::white(),
                TextAnchor::MiddleLeft);
    Menu::Bind(*entry, menu, onClick);
    return Menu::Caption("Tag", entry->gameObject(), {{0, 0.5f}, {400, -28}, {520, 40}}, "", 28, accent,
                         TextAnchor::MiddleLeft);
}

// The entries are 110 high and 125 apart, from -125 to -500, so the last one ends 555 below the
// top. In the 760 high column that leaves 205 at the foot, and the store row's caption reaches up
// to 197, so another entry would not fit without moving something.
GameObject* BuildModeList(GameObject& column, MenuManager& menu) {
    GameObject* list = Ui::Rect("PlayModes", column, {Ui::kStretch});
    Menu::Caption("Heading", *list, {{0.5f, 1}, {0, -40}, {700, 50}}, "PLAY", 34, Menu::kMuted);
    ModeEntry(*list, "Career", -125, "CAREER", Menu::kCyan, Icon::Star, menu, &MenuManager::OnClickCareer)->text =
        "Level by level against the robots";
    ModeEntry(*list, "Multiplayer", -250, "MULTIPLAYER", Menu::kMagenta, Icon::User, menu, &MenuManager::OnClickMultiplayer)
        ->text = "45 second duel, one opponent";
    // The time attack and survival tags are left blank and given to the MenuManager, unlike the
    // two fixed texts above.
    menu.timeAttackTagText = ModeEntry(*list, "TimeAttack", -375, "TIME ATTACK", Menu::kGold, Icon::Bolt, menu,
                                       &MenuManager::OnClickTimeAttack);
    menu.survivalTagText =
        ModeEntry(*list, "Survival", -500, "SURVIVAL", Menu::kGreen, Icon::Shield, menu, &MenuManager::OnClickSurvival);
    return list;
}

// Takes the mode list as well, because its back button swaps the two panels directly without going
// through the MenuManager. The play button goes to the home manager.
GameObject* BuildObjectives(GameObject& column, NHomeManager& home, GameObject& modes) {
    GameObject* panel = Ui::Rect("Objectives", column, {Ui::kStretch});
    Menu::Title("Heading", *panel, {{0.5f, 1}, {0, -70}, {700, 80}}, "CAREER", 60, Menu::kCyan);
    Menu::Caption("Goal", *panel, {{0.5f, 1}, {0, -200}, {640, 150}},
                  "Destroy every robot the portals and the sky send at you before their arcs wear your suit down.", 34,
                  Color::white());
    Menu::Caption("Reward", *panel, {{0.5f, 1}, {0, -320}, {640, 60}}, "A win: the next level and 100 tokens", 32, Menu::kGold);
    Button* play = Menu::Action("PlayCareer", *panel, {{0.5f, 0}, {0, 230}, {560, 140}}, "PLAY", Menu::kCyanFace, Icon::Play, 60);
    Menu::Bind(*play, home, &NHomeManager::OnClickCareer);
    Button* back = Menu::Ghost("ObjectivesBack", *panel, {{0.5f, 0}, {0, 90}, {360, 96}}, "BACK", Menu::kMuted, Icon::Back, 36);
    Switch(*back, modes, *panel);
    return panel;
}

// The bet, connecting and match groups fill the same area and are all left active here; the
// MenuManager receives the three and decides which one shows. The search button belongs to the bet
// group, so it goes away with it.
GameObject* BuildMultiPanel(GameObject& column, NHomeManager& home, MenuManager& menu) {
    GameObject* panel = Ui::Rect("MultiMain", column, {Ui::kStretch});
    Menu::Title("Heading", *panel, {{0.5f, 1}, {0, -70}, {700, 80}}, "1 VS 1", 64, Menu::kMagenta);
    GameObject* bet = Ui::Rect("Bet", *panel, {Ui::kStretch});
    Menu::Caption("Rules", *bet, {{0.5f, 1}, {0, -200}, {640, 150}},
                  "45 seconds in the arena. Out-score your opponent and take the win.", 34, Color::white());
    Menu::Caption("Prize", *bet, {{0.5f, 1}, {0, -320}, {640, 60}}, "Every match won: 100 tokens", 32, Menu::kGold);
    Button* find = Menu::Action("FindOpponent", *bet, {{0.5f, 0}, {0, 230}, {560, 140}}, "FIND OPPONENT", Menu::kMagentaFace,
                                Icon::User, 48);
    Menu::Bind(*find, home, &NHomeManager::OnClickMultiplayer);
    GameObject* connecting = Ui::Rect("Connecting", *panel, {Ui::kStretch});
    Menu::Title("Text", *connecting, {{0.5f, 0.5f}, {}, {640, 80}}, "CONNECTING...", 48, Menu::kCyan);
    GameObject* match = Ui::Rect("Match", *panel, {Ui::kStretch});
    Menu::Title("Text", *match, {{0.5f, 0.5f}, {}, {640, 80}}, "MATCH FOUND", 48, Menu::kGreen);
    menu.betGo = bet;
    menu.connGo = connecting;
    menu.matchGo = match;
    // A child of the panel and not of the bet group, so it stays in reach whichever of the three
    // groups is showing.
    Button* back = Menu::Ghost("MultiBack", *panel, {{0.5f, 0}, {0, 90}, {360, 96}}, "BACK", Menu::kMuted, Icon::Back, 36);
    Menu::Bind(*back, menu, &MenuManager::OnClickMultiBack);
    return panel;
}

void BuildStoreRow(GameObject& column, NHomeManager& manager);

void BuildPlayColumn(GameObject& home, NHomeManager& homeManager, MenuManager& menu) {
    Image* column = Menu::Panel("PlayColumn", home, {{0.5f, 0}, {440, 558}, {820, 760}}, Menu::kMagenta);
    GameObject& go = column->gameObject();
    // Built first, since the objectives panel needs it as the target of its back button.
    GameObject* modes = BuildModeList(go, menu);
    menu.playModesPanel = modes;
    menu.objectivesPanel = BuildObjectives(go, homeManager, *modes);
    menu.multiMainPanel = BuildMultiPanel(go, homeManager, menu);
    // All three panels cover the whole column, so just the mode list starts visible.
    menu.objectivesPanel->SetActive(false);
    menu.multiMainPanel->SetActive(false);
    // Hung under the mode list and not the column, so the store buttons vanish with it when the
    // objectives or the multiplayer panel takes over.
    BuildStoreRow(*modes, homeManager);
}

// ---- the home panel ----

void BuildTopBar(GameObject& home, NHomeManager& manager) {
    // Has to run before the tokens button is made: it sets manager.tokensText, and the pill is
    // found as that text's parent.
    manager.careerLevText = BuildProgressLine(home, {{0, 1}, {770, -75}, {1460, 90}}, manager);
    // More tokens: the tokens offer, for watching a video; at the end of the tokens pill.
    GameObject& tokensPill = manager.tokensText->transform().parent()->gameObject();
    Button* tokens = Menu::Round("MoreTokens", tokensPill, {{1, 0.5f}, {-42, 0}, {66, 66}}, Icon::Plus, Menu::kGreenFace);
    // The popup is looked up at the click and not captured, because BuildOfferPopup runs after the
    // menus are built and there is no instance yet at this point.
    tokens->onClick.AddListener([] {
        if (OfferPopup::instance) OfferPopup::instance->ShowTokensOfferPanel(0);
    });
    Button* views = Menu::Ghost("ViewSelection", home, {{1, 1}, {-260, -75}, {230, 90}}, "VIEWS", Menu::kCyan, Icon::Globe, 34);
    Menu::Bind(*views, manager, &NHomeManager::OnClickViewSelection);
    Button* settings = Menu::Round("Settings", home, {{1, 1}, {-85, -75}, {100, 100}}, Icon::Gear, Menu::kVioletFace);
    Menu::Bind(*settings, manager, &NHomeManager::OnClickSettings);
}

// The maker's pages, at the foot of the play column.
void BuildStoreRow(GameObject& column, NHomeManager& manager) {
    Menu::Caption("MoreFrom", column, {{0.5f, 0}, {0, 175}, {700, 44}}, "MORE FROM THE MAKERS", 28, Menu::kMuted);
    struct Entry {
        const char* name;
        const char* text;
        void (NHomeManager::*onClick)();
    };
    // The handlers are all methods of NHomeManager with the same signature, so one loop can lay
    // out and bind the whole row.
    const Entry entries[] = {{"MoreGames", "ALL", &NHomeManager::OnClickMoreGames},
                             {"Kavrik", "KAVRIK", &NHomeManager::OnClickKavrik},
                             {"Solvane", "SOLVANE", &NHomeManager::OnClickSolvane},
                             {"Fyrlon", "FYRLON", &NHomeManager::OnClickFyrlon}};
    // Centres fall at -270, -90, 90 and 270. Buttons 170 wide at steps of 180 leave gaps of 10 and
    // span 710 of the column's 820; a further entry needs a smaller step and a new start to stay
    // centred.
    float x = -270;
    for (const Entry& entry : entries) {
        // The name is compared as a std::string so that the characters are compared and not the
        // two pointers. Only that entry gets an icon; both branches are spelled as optional values
        // because the conditional needs a common type.
        Button* button = Menu::Ghost(entry.name, column, {{0.5f, 0}, {x, 100}, {170, 80}}, entry.text, Menu::kGold,
                                     entry.name == std::string("MoreGames") ? std::optional<Icon>(Icon::Grid) : std::nullopt, 28);
        Menu::Bind(*button, manager, entry.onClick);
        x += 180;
    }
}

// Sharing and the Solvane strip in the bottom corners, either side of the banner, and the Grimbal
// popup that comes up over the home panel each time it is shown.
void BuildSocialRow(GameObject& home) {
    // The share button and the strip are anchored and pivoted on their own corners, so their
    // offsets are margins from the screen's edges: the button starts 110 from the left, the strip
    // ends 40 from the right.
    BuildShareButton(home, {{0, 0}, {110, 22}, {330, 104}, {0, 0}}, *BuildSharing());
    BuildPromo(home, {{1, 0}, {-40, 12}, {430, 130}, {1, 0}});
    BuildCrossPromo(home, {{0.5f, 0.5f}, {0, 0}, {900, 520}});
}

// The manager is created before its widgets because the builders write into it. It also serves as
// the ArmourCarousel for the progress line and the card. The social row comes last so that its
// popup lies over everything else on the panel.
NHomeManager* BuildHomePanel(GameObject& canvas, MenuManager& menu) {
    GameObject* home = Ui::Rect("Home", canvas, {Ui::kStretch});
    auto* manager = home->AddComponent<NHomeManager>();
    BuildTopBar(*home, *manager);
    // Mirrors the play column: the card spans -850 to -30 and the column 30 to 850 from the
    // middle, both from 178 to 938 above the foot. Move or resize the two together.
    BuildCarouselCard(*home, {{0.5f, 0}, {-440, 558}, {820, 760}}, *manager);
    BuildPlayColumn(*home, *manager, menu);
    BuildSocialRow(*home);
    return manager;
}

// ---- settings and offers ----

GameObject* BuildSettingsPanel(GameObject& canvas) {
    GameObject* panel = Ui::Rect("Settings", canvas, {Ui::kStretch});
    auto* settings = panel->AddComponent<NSettingsManager>();
    Image* card = Menu::Panel("Card", *panel, {{0.5f, 0.5f}, {}, {900, 720}}, Menu::kVioletFace);
    GameObject& go = card->gameObject();
    Menu::Title("Heading", go, {{0.5f, 1}, {0, -90}, {800, 90}}, "SETTINGS", 68, Color::white());
    Menu::Caption("Hint", go, {{0.5f, 1}, {0, -160}, {800, 50}}, "Enjoying the arena? Tell us.", 34, Menu::kMuted);
    Button* follow = Menu::Action("Follow", go, {{0.5f, 0.5f}, {0, 60}, {620, 130}}, "FOLLOW US", Menu::kCyanFace, Icon::Follow, 50);
    Menu::Bind(*follow, *settings, &NSettingsManager::OnClickFollow);
    Button* rate = Menu::Action("Rate", go, {{0.5f, 0.5f}, {0, -110}, {620, 130}}, "RATE US", Menu::kOrangeFace, Icon::Star, 50);
    Menu::Bind(*rate, *settings, &NSettingsManager::OnClickRate);
    Button* home = Menu::Ghost("Home", go, {{0.5f, 0}, {0, 90}, {360, 100}}, "HOME", Menu::kCyan, Icon::Home, 40);
    Menu::Bind(*home, *settings, &NSettingsManager::OnClickHome);
    return panel;
}

// `reward` is what the video pays when it is watched to the end.
Button* OfferButton(GameObject& panel, const std::string& name, const std::string& text, Color face, Icon icon, OfferPopup& offer,
                    std::function<void()> reward) {
    Button* button = Menu::Action(name, panel, {{0.5f, 0.5f}, {0, -40}, {640, 140}}, text, face, icon, 46);
    Ref<OfferPopup> popup(&offer);
    // The reward is copied into the handler and passed on to the ad manager, so nothing is granted
    // by the click itself. The popup closes right after the request, without waiting for the
    // video.
    button->onClick.AddListener([popup, reward] {
        if (AdManager::instance) AdManager::instance->RewardAd(reward);
        if (popup) popup->CloseOfferPanel();
    });
    return button;
}

void BuildOfferPopup() {
    // Given a canvas of its own, ordered 40 against the menu's 0, so that it comes out on top.
    GameObject* canvas = Ui::Canvas("OfferCanvas", 40);
    // OfferPopup is placed on the canvas and not on the panel it opens and closes, so hiding the
    // panel leaves the component running.
    auto* offer = canvas->AddComponent<OfferPopup>();
    GameObject* panel = Ui::Rect("OfferPanel", *canvas, {Ui::kStretch});
    Image* dim = Ui::Picture("Dim", *panel, {Ui::kStretch}, Color{0, 0, 0, 0.6f});
    dim->raycastTarget = true;  // the menu under the offer takes no presses
    Image* card = Menu::Panel("Card", *panel, {{0.5f, 0.5f}, {}, {900, 640}}, Menu::kGold);
    GameObject& go = card->gameObject();
    Menu::Title("Heading", go, {{0.5f, 1}, {0, -90}, {800, 90}}, "FREE REWARD", 68, Menu::kGold);
    Menu::Caption("Hint", go, {{0.5f, 1}, {0, -170}, {760, 90}}, "Watch a short video to claim it.", 36, Color::white());
    offer->offerPanel = panel;
    offer->freeEnergyAdBtn = &OfferButton(go, "FreeEnergy", "FREE ENERGY", Menu::kGreenFace, Icon::Bolt, *offer, nullptr)->gameObject();
    // The amount is read from the popup now and stored in the handler; changing freeTokens later
    // does not alter what this button grants.
    offer->freeTokensAdBtn = &OfferButton(go, "FreeTokens", "FREE TOKENS", Menu::kGreenFace, Icon::Coin, *offer,
                                          [tokens = offer->freeTokens] { OfferPopup::GrantTokens(tokens); })->gameObject();
    Button* no = Menu::Ghost("NoThanks", go, {{0.5f, 0}, {0, 90}, {360, 96}}, "NO THANKS", Menu::kMuted, std::nullopt, 36);
    Menu::Bind(*no, *offer, &OfferPopup::OnClickNoThanks);
}

// ---- the two menus ----

struct NormalMenu {
    // What XRMenu needs from the normal menu: the canvas to switch and the home manager to call.
    GameObject* canvas;
    NHomeManager* home;
};

// Builds the home, lobby and settings panels under one canvas and then gives them to the NCanvas
// that switches between them. The MenuManager is only passed through, to be wired by the play
// column.
NormalMenu BuildNormalMenu(MenuManager& menu) {
    GameObject* canvas = Ui::Canvas("MenuCanvas", 0);
    canvas->AddComponent<Quorin::UI::CanvasScaler>();
    auto* switcher = canvas->AddComponent<NCanvas>();
    NHomeManager* home = BuildHomePanel(*canvas, menu);
    Lobby lobby = BuildLobby(*canvas, "PreMulti");
    // Here the lobby handles its own way back; in the head-tracked menu the same button is bound
    // to XRMenu instead.
    Menu::Bind(*lobby.back, *lobby.lobby, &NPreMultiplayer::OnClickHome);
    switcher->home = &home->gameObject();
    switcher->preMulti = &lobby.lobby->gameObject();
    switcher->settings = BuildSettingsPanel(*canvas);
    canvas->SetActive(false);  // the home menu shows the one its view needs
    return {canvas, home};
}

// The head-tracked views' menu hangs in the world a couple of metres ahead, where the gaze finds it.
GameObject* BuildXrHome(GameObject& canvas, XRMenu& xr) {
    // Reuses the normal menu's progress line and armour card with XRMenu as the carousel, and
    // replaces the play column with one list of large buttons.
    GameObject* home = Ui::Rect("XRHome", canvas, {Ui::kStretch});
    // Pivoted on its top left corner, so at x 0 the line covers the full 1920 width of the world
    // canvas.
    xr.levelText = BuildProgressLine(*home, {{0, 1}, {0, -70}, {1920, 110}, {0, 1}}, xr);
    BuildCarouselCard(*home, {{0.5f, 0.5f}, {-460, -30}, {780, 760}}, xr);
    Image* column = Menu::Panel("Actions", *home, {{0.5f, 0.5f}, {430, -30}, {780, 760}}, Menu::kMagenta);
    GameObject& go = column->gameObject();
    struct Entry {
        const char* name;
        const char* text;
        Color face;
        Icon icon;
        void (XRMenu::*onClick)();
    };
    const Entry entries[] = {{"Career", "CAREER", Menu::kCyanFace, Icon::Play, &XRMenu::OnClickCareer},
                             {"Multiplayer", "MULTIPLAYER", Menu::kMagentaFace, Icon::User, &XRMenu::OnClickMultiplayer},
                             {"ViewSelection", "VIEWS", Menu::kVioletFace, Icon::Globe, &XRMenu::OnClickViewSelection},
                             {"MoreGames", "MORE GAMES", Menu::kOrangeFace, Icon::Grid, &XRMenu::OnClickMoreGames},
                             {"Follow", "FOLLOW US", Menu::kGreenFace, Icon::Follow, &XRMenu::OnClickFollow},
                             {"Rate", "RATE US", Menu::kOrangeFace, Icon::Star, &XRMenu::OnClickRate}};
    // Six buttons 100 high at steps of 116 leave gaps of 16. The first starts 40 below the top and
    // the last, centred at -670, ends at -720, which leaves 40 of the 760 high panel. The list is
    // full at this spacing.
    float y = -90;
    for (const Entry& entry : entries) {
        Button* button = Menu::Action(entry.name, go, {{0.5f, 1}, {0, y}, {640, 100}}, entry.text, entry.face, entry.icon, 42);
        Menu::Bind(*button, xr, entry.onClick);
        y -= 116;
    }
    return home;
}

// Fills in XRMenu's home and lobby panels. The component itself is on a separate object, so it
// stays active while this canvas is hidden.
GameObject* BuildXrMenu(XRMenu& xr) {
    GameObject* canvas = Menu::WorldCanvas("XRMenuCanvas", {0, 1.6f, 2.3f}, {}, {1920, 1080}, 600);
    xr.home = BuildXrHome(*canvas, xr);
    Lobby lobby = BuildLobby(*canvas, "XRPreMulti");
    Menu::Bind(*lobby.back, xr, &XRMenu::OnClickMultiBack);
    xr.preMulti = &lobby.lobby->gameObject();
    // Called once both the home and the lobby are in place, so the buttons of both are under the
    // canvas it is given.
    Menu::AddGazeColliders(*canvas);
    // Starts hidden like the normal canvas, leaving XRMenu to choose between the two.
    canvas->SetActive(false);
    return canvas;
}

// Kept on an object of its own, outside both canvases, so hiding a menu does not switch the
// manager off.
MenuManager* BuildMenuManager() {
    GameObject* go = GameObject::Create("MenuManager");
    return go->AddComponent<MenuManager>();
}

// The order follows the wiring: the MenuManager comes before the normal menu that fills its
// panels, and the normal menu comes before XRMenu, which needs its canvas and home manager.
void BuildMenus() {
    MenuManager* menu = BuildMenuManager();
    NormalMenu normal = BuildNormalMenu(*menu);
    GameObject* holder = GameObject::Create("XRMenu");
    holder->SetActive(false);  // wired first: it chooses the menu as it is activated
    auto* xr = holder->AddComponent<XRMenu>();
    xr->nHomeManager = normal.home;
    xr->normalMenu = normal.canvas;
    xr->xrMenu = BuildXrMenu(*xr);
    // Both canvases are still inactive here, so no menu is visible until this activation, and by
    // now every field XRMenu works with has been set.
    holder->SetActive(true);
}

}  // namespace

// Puts the scene together from nothing. The backdrop is built as the argument of BuildCamera,
// since the view rig takes the scenery it returns. The popup can follow the menus because their
// tokens button looks it up only when clicked.
void BuildMainMenu() {
    BuildPersistentManagers();
    BuildCamera(BuildMenuBackdrop());
    BuildMenus();
    BuildOfferPopup();
    BuildSceneServices();
    GameObject::Create("NotifyManager")->AddComponent<NotifyManager>();
}

}  // namespace zentara::Scenes
