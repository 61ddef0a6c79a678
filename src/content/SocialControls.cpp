#include "content/SocialControls.h"

#include "content/MenuKit.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "social/CrossPromo.h"
#include "social/NativeShareManager.h"
#include "social/Promo.h"
#include "social/ScreenshotEditor.h"
#include "social/Test.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

using Menu::Icon;

// Both pointers are filled by the card helpers; the builders dereference them without a check, so
// a new card layout must set both.
struct CardButtons {
    Button* action = nullptr;
    Button* close = nullptr;
};

// Anchor and pivot are both the top right corner, so an inset of 14 leaves 14 units between the
// cross and the card's top and right edges.
Button* CloseCross(const std::string& name, GameObject& card, float inset) {
    return Menu::Ghost(name, card, {{1, 1}, {-inset, -inset}, {52, 52}, {1, 1}}, "X", Menu::kMuted, std::nullopt, 28);
}

// A strip: the game's name and a line on the left, the download button on the right.
CardButtons StripCard(GameObject& holder, const std::string& game, const std::string& line, const std::string& action) {
    GameObject& card = Menu::Panel("Card", holder, {Ui::kStretch}, Menu::kGold)->gameObject();
    Menu::Title("Game", card, {{0, 1}, {24, -14}, {300, 60}, {0, 1}}, game, 40, Menu::kGold, TextAnchor::MiddleLeft);
    Menu::Caption("Line", card, {{0, 0}, {24, 16}, {220, 50}, {0, 0}}, line, 24, Menu::kMuted, TextAnchor::MiddleLeft);
    CardButtons buttons;
    // The download button sits under the close cross, clear of it.
    buttons.action = Menu::Action("Action", card, {{1, 0}, {-24, 12}, {170, 56}, {1, 0}}, action, Menu::kOrangeFace,
                                  std::nullopt, 30);
    buttons.close = CloseCross("CloseStrip", card, 6);
    return buttons;
}

// A popup card over the screen, its message in the middle and the play button below.
CardButtons PopupCard(GameObject& holder, const std::string& game, const std::string& line, const std::string& action) {
    Ui::Picture("Backing", holder, {Ui::kStretch}, Color{0.03f, 0.02f, 0.08f, 0.96f});  // the menu must not show through
    GameObject& card = Menu::Panel("Card", holder, {Ui::kStretch}, Menu::kMagenta)->gameObject();
    Menu::Caption("New", card, {{0.5f, 1}, {0, -40}, {600, 40}, {0.5f, 1}}, "NEW FROM THE MAKERS", 28, Menu::kMuted);
    Menu::Title("Game", card, {{0.5f, 1}, {0, -90}, {640, 100}, {0.5f, 1}}, game, 84, Menu::kMagenta);
    Menu::Caption("Line", card, {{0.5f, 0.5f}, {0, -20}, {640, 50}}, line, 32, Color::white());
    CardButtons buttons;
    buttons.action = Menu::Action("Action", card, {{0.5f, 0}, {0, 40}, {360, 96}, {0.5f, 0}}, action, Menu::kMagentaFace,
                                  Icon::Play, 44);
    buttons.close = CloseCross("Close", card, 14);  // the name every popup's close button has
    return buttons;
}

}  // namespace

GameObject* BuildShareButton(GameObject& parent, Ui::Box box, NativeShareManager& manager) {
    Button* button = Menu::Action("ShareButton", parent, box, "SHARE", Menu::kCyanFace, Icon::Camera, 40);
    Menu::Bind(*button, manager, &NativeShareManager::ShareCurrentScreenshot);
    return &button->gameObject();
}

CrossPromo* BuildCrossPromo(GameObject& parent, Ui::Box box) {
    GameObject* holder = Ui::Rect("CrossPromo", parent, {Ui::kStretch});
    holder->SetActive(false);  // the scene's values are in place before the component wakes
    auto* promo = holder->AddComponent<CrossPromo>();
    // Hiding the holder itself would also switch off the component, so the visuals get a panel of
    // their own.
    GameObject* panel = Ui::Rect("PromoPanel", *holder, {Ui::kStretch});
    // Covers the parent's whole area, not just the card's box, and takes the pointer so that
    // clicks beside the card do not reach the menu.
    Ui::Picture("Dim", *panel, {Ui::kStretch}, Color{0, 0, 0, 0.6f})->raycastTarget = true;  // the menu waits behind it
    CardButtons buttons = PopupCard(*Ui::Rect("Popup", *panel, box), "GRIMBAL", "Build, battle and conquer the skies",
                                    "PLAY NOW");
    promo->promoGo = panel;
    // The popup starts hidden and appears only when `promoGo` is switched on.
    panel->SetActive(false);
    Menu::Bind(*buttons.action, *promo, &CrossPromo::OnClickPromo);
    Menu::Bind(*buttons.close, *promo, &CrossPromo::OnClickClose);
    // Last, once the panel is assigned and both buttons are bound; switching the holder on earlier
    // would wake the component with `promoGo` still unset.
    holder->SetActive(true);
    return promo;
}

Promo* BuildPromo(GameObject& parent, Ui::Box box) {
    GameObject* holder = Ui::Rect("Promo", parent, box);
    // Kept off until the panel and the clicks are in place, as in BuildCrossPromo. Here `box`
    // places the holder itself, because the strip has no dimmed backdrop that must fill the
    // parent.
    holder->SetActive(false);
    auto* promo = holder->AddComponent<Promo>();
    GameObject* panel = Ui::Rect("PromoPanel", *holder, {Ui::kStretch});
    CardButtons buttons = StripCard(*panel, "SOLVANE", "A puzzle adventure", "GET IT");
    promo->promo = panel;
    Menu::Bind(*buttons.action, *promo, &Promo::OnClickDownload);
    Menu::Bind(*buttons.close, *promo, &Promo::OnClickClose);
    holder->SetActive(true);
    return promo;
}

NativeShareManager* BuildSharing() { return GameObject::Create("NativeShareManager")->AddComponent<NativeShareManager>(); }

// The screenshot object is made on every call, while the Test component joins it only when the
// `dev.panorama` setting is on.
void BuildDevelopmentAids() {
    GameObject* aids = GameObject::Create("ScreenshotEditor");
    aids->AddComponent<ScreenshotEditor>();
    // Never in a player's game: a development run asks for it.
    if (Settings::GetBool("dev.panorama")) aids->AddComponent<Test>();
}

}  // namespace zentara::Scenes
