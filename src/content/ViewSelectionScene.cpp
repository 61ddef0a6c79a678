// Scene 0: view selection. On the first start it shows the profile panel (name, flag, Done);
// once the player has a name, the five views and the maker's other games.
#include "content/Flags.h"
#include "content/MenuBackdrop.h"
#include "content/MenuKit.h"
#include "content/SceneServices.h"
#include "content/Scenes.h"
#include "online/ProfileManager.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "ui/CanvasScaler.h"
#include "xr/viewselection/ViewSelectionManager.h"
#include "xr/viewselection/ViewSelectionScreen.h"

using namespace platform;
using zentara::Ui::Box;

namespace zentara::Scenes {
namespace {

using Menu::Icon;

// The screen is chosen before any view applies: a plain camera, whatever view was saved.
void BuildCamera() {
    BuildMenuBackdrop();
    BuildMenuCamera();
}

void BuildLogo(GameObject& canvas) {
    // Anchored and pivoted at the top centre, so the logo keeps its 40 unit gap to the top edge
    // whatever the canvas height.
    GameObject* logo = Ui::Rect("Logo", canvas, {{0.5f, 1}, {0, -40}, {1400, 220}, {0.5f, 1}});
    // Later siblings are drawn over earlier ones, so the glow has to be added before the two
    // texts. It is larger than the 1400 by 220 box and spills past its edges.
    Ui::Picture("Glow", *logo, {{0.5f, 0.55f}, {}, {1500, 360}}, Color{0.09f, 0.7f, 1, 0.28f}, MenuArt::Glow());
    Menu::Title("Name", *logo, {{0.5f, 0.62f}, {}, {1400, 140}}, "ZENTARA", 128, Menu::kCyan);
    // The escapes are the UTF-8 bytes of a middle dot. The space after each pair also ends the
    // escape: a hex escape takes in any hex digits that follow, so an A placed directly after it
    // would be read as part of the number.
    Menu::Title("Tag", *logo, {{0.5f, 0.12f}, {}, {1400, 60}}, "VR  \xC2\xB7  AR  \xC2\xB7  ROBOT ARENA", 40, Menu::kMagenta);
}

// ---- the profile panel ----

ProfileManager* BuildProfile(GameObject& screen) {
    // Puts the ProfileManager on the panel's own object and fills in its fields as the widgets are
    // made. BuildScreen relies on this: it takes the returned manager's object as the whole
    // profile panel.
    Image* panel = Menu::Panel("Profile", screen, {{0.5f, 0.44f}, {}, {1180, 640}}, Menu::kCyan);
    GameObject& go = panel->gameObject();
    auto* profile = go.AddComponent<ProfileManager>();
    Menu::Title("Heading", go, {{0.5f, 1}, {0, -80}, {1000, 90}}, "CREATE YOUR PILOT", 64, Color::white());
    Menu::Caption("Hint", go, {{0.5f, 1}, {0, -150}, {1000, 50}}, "Pick a name other players will see in the arena", 34,
                  Menu::kMuted);

    Image* flagFrame = Menu::Panel("FlagFrame", go, {{0.5f, 0.55f}, {-400, 0}, {220, 160}}, Menu::kMagenta);
    profile->flagPic = Ui::Picture("Flag", flagFrame->gameObject(), {{0.5f, 0.5f}, {}, {168, 112}}, Color::white());
    profile->flagSprites = Flags::Sprites();
    profile->unknownFlagSprite = Flags::UnknownFlag();
    profile->usenameIp = Menu::NameField("NameField", go, {{0.5f, 0.55f}, {130, 0}, {760, 130}}, "Enter your name", 16);

    // The manager gets both this group and the text inside it. The text starts empty, so nothing
    // is visible here although the group is active.
    GameObject* error = Ui::Rect("Error", go, {{0.5f, 0.37f}, {}, {1000, 60}});
    profile->errorTextGo = error;
    profile->errorText = Menu::Caption("ErrorText", *error, {Ui::kStretch}, "", 38, Menu::kRed);

    Button* done = Menu::Action("Done", go, {{0.5f, 0}, {0, 110}, {460, 130}}, "DONE", Menu::kGreenFace, Icon::Play, 54);
    Menu::Bind(*done, *profile, &ProfileManager::OnClickDone);
    profile->doneBtn = &done->gameObject();

    // Shares its anchor and offset with the Done button, so the two would overlap if shown
    // together. It starts inactive, and the manager holds both objects.
    GameObject* loading = Ui::Rect("Loading", go, {{0.5f, 0}, {0, 110}, {700, 130}});
    Menu::Title("LoadingText", *loading, {Ui::kStretch}, "CONNECTING TO THE ARENA...", 44, Menu::kCyan);
    loading->SetActive(false);
    profile->loadingGo = loading;
    return profile;
}

// ---- the view choices ----

struct ViewCard {
    // The object's name in the scene; title and line are the texts the player reads.
    const char* name;
    const char* title;
    const char* line;
    Icon icon;
    Color accent;
    // A pointer to the manager's method for this card. It lets one builder serve all the cards,
    // and BuildViewChoices also compares it to tell the normal view from the others.
    void (ViewSelectionManager::*onClick)();
};

Button* BuildViewCard(GameObject& row, const ViewCard& card, float x, ViewSelectionManager& manager) {
    Image* face = Menu::Panel(card.name, row, {{0.5f, 0.5f}, {x, 0}, {300, 400}}, card.accent);
    // Presses reach the button through its face, so the face has to accept pointer rays.
    face->raycastTarget = true;
    auto* button = face->gameObject().AddComponent<Button>();
    button->targetGraphic = face;
    // The tint of the face while the button cannot be pressed: about half brightness, so the card
    // looks greyed out but stays readable.
    button->colors.disabledColor = Color{0.5f, 0.5f, 0.55f, 0.9f};
    GameObject& go = face->gameObject();
    Menu::IconImage("Icon", go, {{0.5f, 0.66f}, {}, {150, 150}}, card.icon, card.accent);
    Menu::Title("Title", go, {{0.5f, 0.3f}, {}, {280, 70}}, card.title, 52, Color::white());
    Text* line = Menu::Caption("Line", go, {{0.5f, 0.13f}, {}, {260, 70}}, card.line, 26, Menu::kMuted);
    line->lineSpacing = 0.9f;
    Menu::Bind(*button, manager, card.onClick);
    return button;
}

// The tag over the card of the view in use; the screen shows it on that card alone.
GameObject* BuildCurrentMark(Button& card, Color accent) {
    // Centred on the card's top edge: of its 44 units of height, 22 stand above the card and 22
    // lie over it.
    Image* tag = Ui::Picture("CurrentView", card.gameObject(), {{0.5f, 1}, {0, 0}, {200, 44}}, accent);
    tag->raycastTarget = false;
    Menu::Caption("Label", tag->gameObject(), {Ui::kStretch}, "CURRENT", 26, Color::Hex(0x0A0F1E));
    tag->gameObject().SetActive(false);
    return &tag->gameObject();
}

void BuildPromotions(GameObject& panel, ViewSelectionManager& manager) {
    // This row is measured from the panel's bottom centre. The caption spans x -650 to -290, the
    // first button -270 to 70 and the second 100 to 440, so a wider label or button needs the
    // others moved.
    Menu::Caption("MoreGames", panel, {{0.5f, 0}, {-470, 215}, {360, 60}}, "MORE GAMES", 34, Menu::kMuted,
                  TextAnchor::MiddleRight);
    Button* kavrik = Menu::Ghost("Kavrik", panel, {{0.5f, 0}, {-100, 215}, {340, 96}}, "KAVRIK", Menu::kGold, Icon::Star, 38);
    Menu::Bind(*kavrik, manager, &ViewSelectionManager::OnClickKavrik);
    Button* solvane = Menu::Ghost("Solvane", panel, {{0.5f, 0}, {270, 215}, {340, 96}}, "SOLVANE", Menu::kGold, Icon::Star, 38);
    Menu::Bind(*solvane, manager, &ViewSelectionManager::OnClickSolvane);
}

// Besides building the panel, this fills two lists in setup: a mark for each card, and the buttons
// of the views that depend on the rotation sensor.
GameObject* BuildViewChoices(GameObject& screen, ViewSelectionScreen& setup, ViewSelectionManager& manager) {
    GameObject* panel = Ui::Rect("ViewSelection", screen, {Ui::kStretch});
    Menu::Title("Heading", *panel, {{0.5f, 0.705f}, {}, {1400, 90}}, "CHOOSE YOUR VIEW", 64, Color::white());
    GameObject* row = Ui::Rect("Views", *panel, {{0.5f, 0.463f}, {}, {1700, 420}});
    // The order here sets the cards' places from left to right and also the index of each mark in
    // currentMarks. It is the same order as in ViewChoice, so moving a card moves its mark's index
    // too.
    const ViewCard cards[] = {
        {"Normal", "NORMAL", "Drag to look around", Icon::Hand, Menu::kCyan, &ViewSelectionManager::OnClickNormal},
        {"Gyro", "GYRO", "Turn the device to aim", Icon::Phone, Menu::kGreen, &ViewSelectionManager::OnClickGyro},
        {"VR", "VR", "Split screen for a headset", Icon::Headset, Menu::kMagenta, &ViewSelectionManager::OnClickVR},
        {"AR", "AR", "Robots in the room around you", Icon::Camera, Menu::kGold, &ViewSelectionManager::OnClickAR},
        {"AV", "AV", "The room, in a headset", Icon::CameraHeadset, Color::Hex(0xFF9E40), &ViewSelectionManager::OnClickAV},
    };
    // The head-tracked views need the rotation sensor, except on a desktop, where the mouse turns the head.
    const bool mouseTurnsHead = SystemInfo::deviceModel == "desktop";
    // Centres fall at -680, -340, 0, 340 and 680. Cards 300 wide leave gaps of 40, and the outer
    // edges at 830 either side stay within the row's 850.
    float x = -680;
    for (const ViewCard& card : cards) {
        Button* button = BuildViewCard(*row, card, x, manager);
        setup.currentMarks.push_back(BuildCurrentMark(*button, card.accent));
        // On a phone this lists four buttons, on a desktop none. The normal view is left out in
        // both cases, since dragging needs no sensor.
        if (card.onClick != &ViewSelectionManager::OnClickNormal && !mouseTurnsHead) setup.buttons.push_back(button);
        x += 340;
    }
    BuildPromotions(*panel, manager);
    return panel;
}

void BuildScreen() {
    GameObject* canvas = Ui::Canvas("ViewSelectionCanvas", 0);
    canvas->AddComponent<Quorin::UI::CanvasScaler>();
    BuildLogo(*canvas);
    // Both components have to exist before BuildViewChoices runs, because it binds the cards to
    // the manager and adds to the lists in setup.
    auto* manager = canvas->AddComponent<ViewSelectionManager>();
    auto* setup = canvas->AddComponent<ViewSelectionScreen>();
    // Neither panel is hidden while building; the screen component receives both objects.
    setup->profile = &BuildProfile(*canvas)->gameObject();
    setup->viewSelection = BuildViewChoices(*canvas, *setup, *manager);
}

}  // namespace

void BuildViewSelection() {
    BuildPersistentManagers();
    BuildCamera();
    BuildScreen();
    BuildSceneServices();
}

}  // namespace zentara::Scenes
