// The result screen of a game, on the controller's object: shows the result, saves the rewards
// at once, logs the result, and 4 s of real time later shows an interstitial ad (not in VR) and
// fades back to the main menu.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GameOver : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> gameOverGos;     // shown at game over only
    std::vector<platform::Ref<platform::GameObject>> nonGameOverGos;  // shown during play only
    platform::Ref<platform::GameObject> careerGo;  // the career result panel
    platform::Ref<platform::GameObject> multiGo;   // the multiplayer result panel
    std::vector<platform::Color> statusColors;     // [0] band of a loss, [1] band of a win
    platform::Ref<platform::Image> statusBg;
    platform::Ref<platform::Text> statusText;
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> tokensText;
    std::vector<std::shared_ptr<platform::Sprite>> flagSprites;  // by flag index
    std::shared_ptr<platform::Sprite> unknownFlagSprite;         // for an index with no picture
    platform::Ref<platform::Text> playerName;
    platform::Ref<platform::Image> playerFlag;
    platform::Ref<platform::Text> playerScore;
    platform::Ref<platform::Text> oppName;
    platform::Ref<platform::Image> oppFlag;
    platform::Ref<platform::Text> oppScore;

    void OnEnable() override;

    /// Called by GameController::GameWinOver: true a win, false a loss (multiplayer always wins).
    void OnGameOver(bool b);
    /// Waits 4 s of real time, shows an interstitial outside VR and fades to the main menu.
    platform::Routine HomeCo();

    /// The made-up result of the opponent: 45 to 54 points behind the player, never below 0.
    static int OpponentScore(int score);

private:
    void ShowMultiplayerResult(int score);
    void ShowCareerResult(bool win, int score);
    void ShowFlag(platform::Image& image, int flagIndex) const;
};
