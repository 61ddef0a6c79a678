/*
 * Lays out the game's single HUD canvas and hands its widgets to those who drive them. What
 * changes during play is returned in GameHud, while the result panels are written straight into
 * the GameOver component, which must therefore exist beforehand. Both result layouts are built
 * whatever the mode. The pieces are made from back to front: touch field, play HUD, then the
 * game-over panel. A placement reads as anchor, offset, size and, where given, pivot, with y
 * pointing up.
 */
#include "content/GameHud.h"

#include "content/Flags.h"
#include "content/UiKit.h"
#include "gameplay/GameOver.h"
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
    // Although nothing of it is visible, the image has to take part in hit tests, or drags on the
    // empty screen would reach no widget.
    area->raycastTarget = true;
    return area->gameObject().AddComponent<FixedTouchField>();
}

void BuildPlayHud(GameObject& canvas, GameHud& hud, GameOver& gameOver) {
    GameObject* play = Ui::Rect("HUD", canvas, {Ui::kStretch});
    // Registering only the root is enough: score, tally, clock, health bar, crosshair and tutorial
    // are all its children and go with it when the result shows.
    gameOver.nonGameOverGos.push_back(play);
    hud.scoreText = Ui::Label("ScoreText", *play, {{0, 1}, {40, -30}, {400, 90}, {0, 1}}, "0", 64, kNeon,
                              TextAnchor::MiddleLeft);

    GameObject* objectives = Ui::Rect("Objectives", *play, {{0.5f, 1}, {0, -30}, {600, 90}, {0.5f, 1}});
    hud.objectivesText = Ui::Label("ObjectivesText", *objectives, {Ui::kStretch}, "ROBOS 0/5", 56, kWhite);
    hud.nonMultiObjs.push_back(objectives);

    // Takes the same place at the top centre as the tally above. The two go into opposite lists,
    // nonMultiObjs and multiObjs, so that only one of them shows in a given mode.
    GameObject* clock = Ui::Rect("Timer", *play, {{0.5f, 1}, {0, -30}, {300, 90}, {0.5f, 1}});
    Ui::Picture("TimerBack", *clock, {Ui::kStretch}, kPanel);
    hud.timeText = Ui::Label("TimeText", *clock, {Ui::kStretch}, "45", 64, Color::Hex(0xFFD740));
    hud.multiObjs.push_back(clock);

    // With the pivot in the top right corner, the offset is measured from that corner: the bar
    // runs from 560 to 40 units left of the screen's right edge.
    GameObject* bar = Ui::Rect("HealthBar", *play, {{1, 1}, {-40, -40}, {520, 44}, {1, 1}});
    Ui::Picture("Frame", *bar, {Ui::kStretch}, kPanel);
    hud.healthBar = Ui::Picture("Fill", *bar, {Ui::kStretch}, Color::Hex(0x00E676));
    // A filled image is cut off by its fill share, so the bar can shrink sideways without its
    // rectangle changing. BuildPlayer in the game scene passes this image on to PlayerHealth.
    hud.healthBar->type = Image::Type::Filled;
    hud.healthBar->fillMethod = Image::FillMethod::Horizontal;

    // Two thin bars, 44 × 4 and 4 × 44, cross at the centre of the screen to form the aiming
    // cross.
    Ui::Picture("CrosshairH", *play, {{0.5f, 0.5f}, {}, {44, 4}}, kNeon);
    Ui::Picture("CrosshairV", *play, {{0.5f, 0.5f}, {}, {4, 44}}, kNeon);

    // Under the tally, clear of the gun and of the banner at the foot of the screen.
    hud.tutorial = Ui::Rect("Tutorial", *play, {{0.5f, 1}, {0, -140}, {1200, 100}, {0.5f, 1}});
    // The tally ends 30 + 90 = 120 units below the top edge and this strip starts at 140, which
    // leaves a gap of 20.
    Ui::Picture("Back", *hud.tutorial, {Ui::kStretch}, kPanel);
    Ui::Label("Hint", *hud.tutorial, {Ui::kStretch}, "Drag to turn. Rest the cross on a robot and the gun fires on its own.",
              40, kWhite);
}

void BuildCareerResult(GameObject& panel, GameOver& gameOver) {
    GameObject* career = Ui::Rect("CareerResult", panel, {Ui::kStretch});
    gameOver.careerGo = career;
    gameOver.statusBg = Ui::Picture("StatusBg", *career, {{0.5f, 0.68f}, {}, {1920, 180}}, Color::gray());
    // More than display: GameSession compares this text with "YOU WIN" to decide whether a career
    // game was won, so a change of wording must be made there too.
    gameOver.statusText = Ui::Label("StatusText", *career, {{0.5f, 0.68f}, {}, {1200, 160}}, "", 110, kWhite);
    gameOver.levelText = Ui::Label("LevelText", *career, {{0.5f, 0.5f}, {}, {800, 100}}, "", 64, kNeon);
    gameOver.scoreText = Ui::Label("ScoreText", *career, {{0.5f, 0.4f}, {}, {800, 100}}, "", 64, kWhite);
    Ui::Label("TokensLabel", *career, {{0.5f, 0.3f}, {-120, 0}, {400, 100}}, "TOKENS", 48, kWhite);
    gameOver.tokensText = Ui::Label("TokensText", *career, {{0.5f, 0.3f}, {160, 0}, {240, 100}}, "", 64,
                                    Color::Hex(0xFFD740));
}

// Hands its three widgets back through the reference parameters, so one layout serves both
// players. At x = -420 and 420, cards 700 wide span -770 to -70 and 70 to 770.
void BuildSide(GameObject& panel, const char* side, float x, Text*& name, Image*& flag, Text*& score) {
    GameObject* card = Ui::Rect(side, panel, {{0.5f, 0.5f}, {x, 0}, {700, 560}});
    Ui::Picture("Card", *card, {Ui::kStretch}, kPanel);
    flag = Ui::Picture("Flag", *card, {{0.5f, 0.75f}, {}, {240, 160}}, kWhite);
    name = Ui::Label("Name", *card, {{0.5f, 0.45f}, {}, {660, 100}}, "", 48, kWhite);
    score = Ui::Label("Score", *card, {{0.5f, 0.2f}, {}, {660, 120}}, "", 80, kNeon);
}

void BuildMultiplayerResult(GameObject& panel, GameOver& gameOver) {
    GameObject* multi = Ui::Rect("MultiplayerResult", panel, {Ui::kStretch});
    gameOver.multiGo = multi;
    // BuildSide binds references to plain pointers, so the widgets are caught in locals first and
    // then assigned to the GameOver members.
    Text *name = nullptr, *score = nullptr, *oppName = nullptr, *oppScore = nullptr;
    Image *flag = nullptr, *oppFlag = nullptr;
    BuildSide(*multi, "Player", -420, name, flag, score);
    BuildSide(*multi, "Opponent", 420, oppName, oppFlag, oppScore);
    // Made after both cards, as its box of 200 is wider than the 140 units between them and has to
    // lie on top.
    Ui::Label("Versus", *multi, {{0.5f, 0.5f}, {}, {200, 120}}, "VS", 90, Color::Hex(0xFF4081));
    gameOver.playerName = name;
    gameOver.playerFlag = flag;
    gameOver.playerScore = score;
    gameOver.oppName = oppName;
    gameOver.oppFlag = oppFlag;
    gameOver.oppScore = oppScore;
    // The list is in the order of Flags::Codes, so a player's flag index picks the picture
    // directly. If nothing has asked for the flags before, this call decodes all of them.
    gameOver.flagSprites = Flags::Sprites();
}

void BuildGameOverPanel(GameObject& canvas, GameOver& gameOver) {
    GameObject* panel = Ui::Rect("GameOver", canvas, {Ui::kStretch});
    Ui::Picture("Dim", *panel, {Ui::kStretch}, Color{0, 0, 0, 0.6f});
    gameOver.gameOverGos.push_back(panel);
    // The position in the list carries the meaning, so the two colours must not be swapped.
    gameOver.statusColors = {Color::Hex(0xC62828), Color::Hex(0x2E7D32)};  // loss, win
    BuildCareerResult(*panel, gameOver);
    BuildMultiplayerResult(*panel, gameOver);
}

}  // namespace

// The returned pointers refer to widgets that belong to the scene, so they are good only while it
// is loaded.
GameHud BuildGameHud(GameOver& gameOver) {
    GameHud hud;
    GameObject* canvas = Ui::Canvas("HudCanvas", 0);
    hud.touchField = BuildTouchField(*canvas);
    BuildPlayHud(*canvas, hud, gameOver);
    BuildGameOverPanel(*canvas, gameOver);
    return hud;
}

}  // namespace zentara::Scenes
