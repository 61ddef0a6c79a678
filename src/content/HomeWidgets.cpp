/*
 * Builds the shared menu parts as trees of widgets and writes pointers to their texts and pictures
 * into the component that will fill them. The progress line and the carousel card wire an
 * ArmourCarousel supplied by the caller, while the lobby creates its own NPreMultiplayer and
 * returns it with an unbound back button. Most value texts start empty, so what they show is up to
 * those components. Each call makes a separate set, which lets the screen-space and the
 * world-space menu have their own.
 */
#include "content/HomeWidgets.h"

#include "content/Armours.h"
#include "content/Clips.h"
#include "content/Flags.h"
#include "content/MenuKit.h"
#include "online/NPreMultiplayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/AdPanel.h"
#include "platform/ui/RectTransform.h"
#include "ui/BannerClearance.h"
#include "ui/menus/ArmourCarousel.h"

using namespace platform;
using zentara::Ui::Box;

namespace zentara::Scenes {
namespace {

using Menu::Icon;

// An icon with a value beside it, on a pill of glass.
Text* Stat(GameObject& parent, const std::string& name, Box box, Icon icon, Color accent) {
    // The value is centred 20 right of the pill's middle and is 150 narrower than the pill, which
    // keeps it off the icon. On a 308 wide pill the icon covers 24 to 80 and the text 95 to 253.
    Image* pill = Menu::Panel(name, parent, box, accent);
    Menu::IconImage("Icon", pill->gameObject(), {{0, 0.5f}, {52, 0}, {56, 56}}, icon, accent);
    return Menu::Title("Value", pill->gameObject(), {{0.5f, 0.5f}, {20, 0}, {box.size.x - 150, box.size.y}}, "", 40,
                       Color::white());
}

// Positions are fixed distances from the two ends of the row, so it needs enough width: the label
// ends at 320 and the value takes the last 180. A 560 wide row leaves 60 between them.
Text* StatLine(GameObject& parent, const std::string& name, Box box, Icon icon, Color accent, const std::string& label) {
    GameObject* row = Ui::Rect(name, parent, box);
    Menu::IconImage("Icon", *row, {{0, 0.5f}, {30, 0}, {52, 52}}, icon, accent);
    Menu::Caption("Label", *row, {{0, 0.5f}, {190, 0}, {260, box.size.y}}, label, 34, Menu::kMuted, TextAnchor::MiddleLeft);
    return Menu::Title("Value", *row, {{1, 0.5f}, {-90, 0}, {180, box.size.y}}, "", 44, Color::white(),
                       TextAnchor::MiddleRight);
}

// Where nobody has been drawn yet: a dim suit in the opponent's slot.
std::shared_ptr<Sprite> MysteryPicture() { return Armours::Pictures().front(); }

// Pointers into a card that is already in the scene; BuildLobby copies them into the lobby's
// player or opponent fields.
struct Card {
    Image* armour;
    Image* flag;
    Text* name;
};

// `x` is measured from the middle of the parent. With cards 520 wide at -520 and 520, the inner
// edges are at -260 and 260, which leaves room for the 260 wide slot between them.
Card BuildPilotCard(GameObject& parent, const std::string& name, float x, Color accent, const std::string& heading) {
    Image* panel = Menu::Panel(name, parent, {{0.5f, 0.5f}, {x, 50}, {520, 580}}, accent);
    GameObject& go = panel->gameObject();
    Menu::Caption("Heading", go, {{0.5f, 1}, {0, -50}, {460, 50}}, heading, 32, accent);
    Ui::Picture("Glow", go, {{0.5f, 0.58f}, {}, {440, 440}}, Color{accent.r, accent.g, accent.b, 0.28f}, MenuArt::Glow());
    Card card;
    card.armour = Ui::Picture("Armour", go, {{0.5f, 0.58f}, {}, {320, 320}}, Color::white(), MysteryPicture());
    card.armour->preserveAspect = true;
    card.flag = Ui::Picture("Flag", go, {{0.5f, 0}, {-170, 80}, {96, 64}}, Color::white(), Flags::UnknownFlag());
    card.name = Menu::Title("Name", go, {{0.5f, 0}, {60, 80}, {340, 70}}, "", 44, Color::white(), TextAnchor::MiddleLeft);
    card.name->supportRichText = false;  // players' names are shown as typed, shortened to the card
    card.name->horizontalOverflow = HorizontalWrapMode::Ellipsis;
    return card;
}

}  // namespace

// Three pills side by side across the box: tokens, career level, wins.
Text* BuildProgressLine(GameObject& parent, Box box, ArmourCarousel& carousel) {
    // Tokens and wins go straight into the carousel's fields. The level text is returned instead,
    // because each menu keeps it in a field of its own.
    GameObject* line = Ui::Rect("Progress", parent, box);
    constexpr float gap = 30;
    const float widths[] = {0.22f, 0.36f, 0.42f};
    const float room = box.size.x - 2 * gap;
    float left = 0;
    // Each call moves `left` on, so the pills must be asked for in the order 0, 1, 2. For a box
    // 1460 wide the room is 1400, the widths are 308, 504 and 588, and the pills span 0 to 308,
    // 338 to 842 and 872 to 1460.
    auto next = [&](int i) {
        const float width = room * widths[i];
        const Box pill{{0, 0.5f}, {left + width * 0.5f, 0}, {width, box.size.y}};
        left += width + gap;
        return pill;
    };
    carousel.tokensText = Stat(*line, "Tokens", next(0), Icon::Coin, Menu::kGold);
    Text* level = Stat(*line, "CareerLevel", next(1), Icon::Star, Menu::kCyan);
    carousel.multiWinsText = Stat(*line, "MultiWins", next(2), Icon::Trophy, Menu::kMagenta);
    level->fontSize = carousel.multiWinsText->fontSize = 36;
    return level;
}

void BuildCarouselCard(GameObject& parent, Box box, ArmourCarousel& carousel) {
    Image* panel = Menu::Panel("ArmourCard", parent, box, Menu::kCyan);
    GameObject& go = panel->gameObject();
    Menu::Caption("Heading", go, {{0.5f, 1}, {0, -52}, {600, 50}}, "EXOSUIT", 32, Menu::kMuted);
    Ui::Picture("Glow", go, {{0.5f, 0.62f}, {}, {560, 560}}, Color{0.1f, 0.9f, 1, 0.22f}, MenuArt::Glow());
    carousel.charImg = Ui::Picture("Armour", go, {{0.5f, 0.62f}, {}, {380, 380}}, Color::white());
    carousel.charImg->preserveAspect = true;
    // The suit name and the lock line lie at the same height, 235 above the foot, so the carousel
    // has to show one or the other.
    carousel.suitNameText = Menu::Title("SuitName", go, {{0.5f, 0}, {0, 235}, {560, 80}}, "", 60, Color::white());
    // The padlock is a child of the lock line, so it shows and hides with it.
    carousel.lockText = Menu::Title("LockText", go, {{0.5f, 0}, {30, 235}, {460, 80}}, "", 48, Menu::kGold);
    Menu::IconImage("LockIcon", carousel.lockText->gameObject(), {{0, 0.5f}, {-10, 0}, {56, 56}}, Icon::Lock, Menu::kGold);

    carousel.healthText = StatLine(go, "Health", {{0.5f, 0}, {0, 160}, {560, 70}}, Icon::Shield, Menu::kGreen, "HEALTH");
    carousel.damageText = StatLine(go, "Damage", {{0.5f, 0}, {0, 90}, {560, 70}}, Icon::Bolt, Menu::kRed, "DAMAGE");

    Button* previous = Menu::Round("Previous", go, {{0, 0.62f}, {80, 0}, {110, 110}}, Icon::ChevronLeft, Menu::kCyanFace);
    Button* next = Menu::Round("Next", go, {{1, 0.62f}, {-80, 0}, {110, 110}}, Icon::ChevronRight, Menu::kCyanFace);
    // The arrows are bound through the base class, so the same card works for every menu derived
    // from ArmourCarousel.
    Menu::Bind(*previous, carousel, &ArmourCarousel::OnClickPrevChar);
    Menu::Bind(*next, carousel, &ArmourCarousel::OnClickNextChar);
    carousel.navBtns = {&previous->gameObject(), &next->gameObject()};
    carousel.charStats = Armours::Table();
}

Lobby BuildLobby(GameObject& parent, const std::string& name) {
    GameObject* panel = Ui::Rect(name, parent, {Ui::kStretch});
    // Made inactive before the component is added, so the lobby does not come to life until its
    // switcher shows it, by which time the fields below are filled.
    panel->SetActive(false);
    auto* lobby = panel->AddComponent<NPreMultiplayer>();
    Menu::Title("Heading", *panel, {{0.5f, 1}, {0, -90}, {1200, 100}}, "MULTIPLAYER DUEL", 72, Color::white());

    const Card player = BuildPilotCard(*panel, "PlayerCard", -520, Menu::kCyan, "YOU");
    const Card opponent = BuildPilotCard(*panel, "OpponentCard", 520, Menu::kMagenta, "OPPONENT");
    lobby->playerCharImg = player.armour;
    lobby->playerProfileImg = player.flag;
    lobby->playerNameText = player.name;
    lobby->oppCharImg = opponent.armour;
    lobby->oppProfileImg = opponent.flag;
    lobby->oppNameText = opponent.name;
    opponent.name->text = "???";

    Image* slot = Menu::Panel("Slot", *panel, {{0.5f, 0.5f}, {0, 110}, {260, 260}}, Menu::kGold);
    // Starts with the same picture as both cards, the first entry of Armours::Pictures(), so that
    // list must not be empty.
    lobby->searchSpriteImg = Ui::Picture("SearchSprite", slot->gameObject(), {{0.5f, 0.5f}, {}, {210, 210}}, Color::white(),
                                         MysteryPicture());
    lobby->searchSpriteImg->preserveAspect = true;
    Menu::Title("Versus", *panel, {{0.5f, 0.5f}, {0, -90}, {280, 120}}, "VS", 110, Menu::kMagenta);

    // The status line stands clear of the banner at the foot of the screen.
    Image* status = Menu::Panel("Status", *panel, {{0.5f, 0}, {0, 220}, {1100, 110}}, Menu::kGold);
    lobby->infoText = Menu::Title("InfoText", status->gameObject(), {Ui::kStretch}, "", 52, Menu::kGold);
    // Where the banner grows taller than that (narrow screens), the line stands on it.
    auto* clearance = panel->AddComponent<Quorin::UI::BannerClearance>();
    clearance->bannerName = platform::AdPanel::kBannerName;
    // Only the status line is listed, so the cards and the slot keep their places when the banner
    // grows.
    clearance->footer = {&RectTransform::Of(status->gameObject())};

    lobby->playerSprites = Armours::Pictures();
    lobby->flagSprites = Flags::Sprites();
    lobby->unknownFlagSprite = Flags::UnknownFlag();
    auto* timer = panel->AddComponent<AudioSource>();
    timer->clip = Clips::Countdown();
    // Otherwise the countdown would sound as soon as the panel is shown; the lobby gets the source
    // to start it itself.
    timer->playOnAwake = false;
    lobby->timerSound = timer;

    Lobby built;
    built.lobby = lobby;
    built.back = Menu::Ghost("Home", *panel, {{0, 1}, {170, -90}, {260, 100}}, "HOME", Menu::kCyan, Icon::Home, 38);
    return built;
}

}  // namespace zentara::Scenes
