#include "content/GameHud.h"

#include "content/Flags.h"
#include "content/MenuKit.h"
#include "gameplay/GameOver.h"
#include "gameplay/OpponentScoreBoard.h"
#include "xr/FixedTouchField.h"

using namespace platform;
using zentara::Ui::Box;

namespace zentara::Scenes {
namespace {

const Color kNeon = Color::Hex(0x18FFFF);
const Color kWhite = Color::white();
const Color kPanel{0.02f, 0.03f, 0.08f, 0.85f};

FixedTouchField* BuildTouchField(GameObject& canvas) {
    // A clear image over the whole screen catches the presses; it lies under every other widget.
    Image* area = Ui::Picture("TouchField", canvas, {Ui::kStretch}, Color::clear());
    area->raycastTarget = true;
    return area->gameObject().AddComponent<FixedTouchField>();
}

// A labelled figure of the HUD: an icon and a word over the number, on a dark plate.
Text* HudFigure(GameObject& parent, const std::string& name, Box box, Menu::Icon icon, const std::string& label,
                Color accent, TextAnchor alignment) {
    GameObject* plate = Ui::Rect(name, parent, box);
    Ui::Picture("Back", *plate, {Ui::kStretch}, kPanel);
    const bool left = alignment == TextAnchor::MiddleLeft;
    const float side = left ? 0.0f : 1.0f, sign = left ? 1.0f : -1.0f;
    Menu::IconImage("Icon", *plate, {{side, 1}, {sign * 42, -34}, {40, 40}}, icon, accent);
    Menu::Caption("Label", *plate, {{side, 1}, {sign * 200, -34}, {240, 40}}, label, 28, Menu::kMuted,
                  alignment);
    return Menu::Title("Value", *plate, {{0.5f, 0}, {0, 44}, {box.size.x - 40, 76}}, "0", 60, accent, alignment);
}

void BuildPlayHud(GameObject& canvas, GameHud& hud, GameOver& gameOver) {
    GameObject* play = Ui::Rect("HUD", canvas, {Ui::kStretch});
    gameOver.nonGameOverGos.push_back(play);
    hud.scoreText = HudFigure(*play, "Score", {{0, 1}, {40, -30}, {340, 140}, {0, 1}}, Menu::Icon::Star, "SCORE", kNeon,
                              TextAnchor::MiddleLeft);

    GameObject* objectives = Ui::Rect("Objectives", *play, {{0.5f, 1}, {0, -30}, {600, 90}, {0.5f, 1}});
    Ui::Picture("Back", *objectives, {Ui::kStretch}, kPanel);
    hud.objectivesText = Ui::Label("ObjectivesText", *objectives, {Ui::kStretch}, "ROBOS 0/5", 56, kWhite);
    hud.nonMultiObjs.push_back(objectives);

    GameObject* clock = Ui::Rect("Timer", *play, {{0.5f, 1}, {0, -30}, {300, 90}, {0.5f, 1}});
    Ui::Picture("TimerBack", *clock, {Ui::kStretch}, kPanel);
    hud.timeText = Ui::Label("TimeText", *clock, {Ui::kStretch}, "45", 64, Color::Hex(0xFFD740));
    hud.multiObjs.push_back(clock);
    // In a match the opponent's score stands beside the player's.
    Text* rival = HudFigure(*play, "OpponentScore", {{0, 1}, {400, -30}, {340, 140}, {0, 1}}, Menu::Icon::User,
                            "OPPONENT", Menu::kMagenta, TextAnchor::MiddleLeft);
    GameObject& rivalPlate = rival->transform().parent()->gameObject();
    rivalPlate.AddComponent<OpponentScoreBoard>()->scoreText = rival;
    hud.multiObjs.push_back(&rivalPlate);

    GameObject* health = Ui::Rect("Health", *play, {{1, 1}, {-40, -30}, {560, 140}, {1, 1}});
    Ui::Picture("Back", *health, {Ui::kStretch}, kPanel);
    Menu::IconImage("Icon", *health, {{0, 1}, {42, -34}, {40, 40}}, Menu::Icon::Shield, Menu::kGreen);
    Menu::Caption("Label", *health, {{0, 1}, {200, -34}, {240, 40}}, "HEALTH", 28, Menu::kMuted, TextAnchor::MiddleLeft);
    GameObject* bar = Ui::Rect("HealthBar", *health, {{0.5f, 0}, {0, 44}, {500, 44}});
    Ui::Picture("Frame", *bar, {Ui::kStretch}, Color{1, 1, 1, 0.12f});
    hud.healthBar = Ui::Picture("Fill", *bar, {Ui::kStretch}, Color::Hex(0x00E676));
    hud.healthBar->type = Image::Type::Filled;
    hud.healthBar->fillMethod = Image::FillMethod::Horizontal;

    Ui::Picture("CrosshairH", *play, {{0.5f, 0.5f}, {}, {44, 4}}, kNeon);
    Ui::Picture("CrosshairV", *play, {{0.5f, 0.5f}, {}, {4, 44}}, kNeon);

    // Under the plates of the top row, clear of the gun and of the banner at the foot of the screen.
    hud.tutorial = Ui::Rect("Tutorial", *play, {{0.5f, 1}, {0, -200}, {1200, 100}, {0.5f, 1}});
    Ui::Picture("Back", *hud.tutorial, {Ui::kStretch}, kPanel);
    Ui::Label("Hint", *hud.tutorial, {Ui::kStretch}, "Drag to turn. Rest the cross on a robot and the gun fires on its own.",
              40, kWhite);
}

// A word on the left of a row and its figure on the right.
Text* ResultRow(GameObject& panel, const std::string& name, float y, Menu::Icon icon, const std::string& label, Color accent) {
    GameObject* row = Ui::Rect(name, panel, {{0.5f, 0}, {0, y}, {760, 90}});
    Menu::IconImage("Icon", *row, {{0, 0.5f}, {30, 0}, {56, 56}}, icon, accent);
    Menu::Caption("Label", *row, {{0, 0.5f}, {260, 0}, {380, 90}}, label, 44, Menu::kMuted, TextAnchor::MiddleLeft);
    return Menu::Title("Value", *row, {{1, 0.5f}, {-180, 0}, {360, 90}}, "", 64, accent, TextAnchor::MiddleRight);
}

void BuildCareerResult(GameObject& panel, GameOver& gameOver) {
    GameObject* career = Ui::Rect("CareerResult", panel, {Ui::kStretch});
    gameOver.careerGo = career;
    GameObject& card = Menu::Panel("Card", *career, {{0.5f, 0.5f}, {}, {1000, 720}}, kNeon)->gameObject();
    gameOver.statusBg = Ui::Picture("StatusBg", card, {{0.5f, 1}, {0, -110}, {920, 160}}, Color::gray());
    gameOver.statusText = Menu::Title("StatusText", card, {{0.5f, 1}, {0, -110}, {880, 150}}, "", 100, kWhite);
    gameOver.levelText = Menu::Title("LevelText", card, {{0.5f, 1}, {0, -260}, {800, 90}}, "", 60, kNeon);
    gameOver.scoreText = ResultRow(card, "Score", 250, Menu::Icon::Star, "SCORE", kWhite);
    gameOver.tokensText = ResultRow(card, "Tokens", 130, Menu::Icon::Coin, "TOKENS", Menu::kGold);
}

void BuildSide(GameObject& panel, const char* side, float x, Color accent, Text*& name, Image*& flag, Text*& score) {
    GameObject& card = Menu::Panel(side, panel, {{0.5f, 0.5f}, {x, 0}, {640, 600}}, accent)->gameObject();
    flag = Ui::Picture("Flag", card, {{0.5f, 1}, {0, -150}, {270, 200}}, kWhite);
    flag->preserveAspect = true;
    name = Menu::Title("Name", card, {{0.5f, 1}, {0, -310}, {560, 80}}, "", 48, kWhite);
    // Names come from other players: drawn as typed, one line, shortened where too long.
    name->supportRichText = false;
    name->horizontalOverflow = HorizontalWrapMode::Ellipsis;
    Menu::Caption("ScoreLabel", card, {{0.5f, 0}, {0, 190}, {400, 50}}, "SCORE", 32, Menu::kMuted);
    score = Menu::Title("Score", card, {{0.5f, 0}, {0, 110}, {560, 110}}, "", 84, accent);
}

void BuildMultiplayerResult(GameObject& panel, GameOver& gameOver) {
    GameObject* multi = Ui::Rect("MultiplayerResult", panel, {Ui::kStretch});
    gameOver.multiGo = multi;
    Text *name = nullptr, *score = nullptr, *oppName = nullptr, *oppScore = nullptr;
    Image *flag = nullptr, *oppFlag = nullptr;
    Menu::Title("Heading", *multi, {{0.5f, 0.5f}, {0, 380}, {1200, 110}}, "MATCH WON", 84, Menu::kGold);
    BuildSide(*multi, "Player", -400, kNeon, name, flag, score);
    BuildSide(*multi, "Opponent", 400, Menu::kMagenta, oppName, oppFlag, oppScore);
    Menu::Title("Versus", *multi, {{0.5f, 0.5f}, {}, {160, 120}}, "VS", 80, Color::Hex(0xFF4081));
    gameOver.playerName = name;
    gameOver.playerFlag = flag;
    gameOver.playerScore = score;
    gameOver.oppName = oppName;
    gameOver.oppFlag = oppFlag;
    gameOver.oppScore = oppScore;
    gameOver.flagSprites = Flags::Sprites();
    gameOver.unknownFlagSprite = Flags::UnknownFlag();
}

void BuildGameOverPanel(GameObject& canvas, GameOver& gameOver) {
    GameObject* panel = Ui::Rect("GameOver", canvas, {Ui::kStretch});
    Ui::Picture("Dim", *panel, {Ui::kStretch}, Color{0, 0, 0, 0.75f});
    gameOver.gameOverGos.push_back(panel);
    gameOver.statusColors = {Color::Hex(0xC62828), Color::Hex(0x2E7D32)};  // loss, win
    BuildCareerResult(*panel, gameOver);
    BuildMultiplayerResult(*panel, gameOver);
}

}  // namespace

GameHud BuildGameHud(GameOver& gameOver) {
    GameHud hud;
    GameObject* canvas = Ui::Canvas("HudCanvas", 0);
    hud.touchField = BuildTouchField(*canvas);
    BuildPlayHud(*canvas, hud, gameOver);
    BuildGameOverPanel(*canvas, gameOver);
    return hud;
}

}  // namespace zentara::Scenes
