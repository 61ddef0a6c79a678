#include "gameplay/GameOver.h"

#include <string>

#include "ads/AdManager.h"
#include "analytics/CustomAnalytics.h"
#include "gameplay/GameController.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/math/Random.h"
#include "platform/math/Saturating.h"
#include "services/FadeManager.h"

using namespace platform;

namespace {
void SetShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (auto& go : objects) go->SetActive(shown);
}
}  // namespace

// Puts the objects in their in-play state, whatever the scene was saved with; OnGameOver()
// reverses both lists.
void GameOver::OnEnable() {
    SetShown(gameOverGos, false);
    SetShown(nonGameOverGos, true);
}

void GameOver::OnGameOver(bool b) {
    StartRoutine(HomeCo());
    // Both panels go off first, so only the one that matches the game type is switched on again.
    careerGo->SetActive(false);
    multiGo->SetActive(false);
    SetShown(gameOverGos, true);
    SetShown(nonGameOverGos, false);
    const GameController& controller = *Ref<GameController>(GetComponent<GameController>());
    if (controller.gameType != GameType::career) ShowMultiplayerResult(controller.score);
    else ShowCareerResult(b, controller.score);
}

void GameOver::ShowMultiplayerResult(int score) {
    SaveState& state = SaveManager::instance->state;
    playerName->text = state.userName + " (YOU)";
    ShowFlag(*playerFlag, state.flagIndex);
    playerScore->text = std::to_string(score);
    oppName->text = state.oppName;
    ShowFlag(*oppFlag, state.oppCountry);
    // Drawn at random on each call, so it is worked out once here and kept only as text.
    oppScore->text = std::to_string(OpponentScore(score));
    // Stored counters may already stand at the top of their range: they stay there.
    state.multiWins = SaturatingAdd(state.multiWins, 1);
    state.tokens = SaturatingAdd(state.tokens, 100);
    SaveManager::instance->UpdateState();
    multiGo->SetActive(true);
    CustomAnalytics::LogEvent("Milti Win");
}

void GameOver::ShowCareerResult(bool win, int score) {
    careerGo->SetActive(true);
    scoreText->text = std::to_string(score);
    // Read before a win raises playerLevel below, so the panel names the level just played and not
    // the next one.
    levelText->text = "Level " + std::to_string(SaveManager::instance->state.playerLevel);
    // at() throws if the band colour is missing, so statusColors needs two entries for a win.
    statusBg->color = statusColors.at(win ? 1 : 0);
    statusText->text = win ? "YOU WIN" : "YOU LOSE";
    tokensText->text = win ? "100" : "0";
    // A loss changes nothing in the save; the same level is played again.
    if (win) {
        SaveState& state = SaveManager::instance->state;
        state.playerLevel = SaturatingAdd(state.playerLevel, 1);
        state.tokens = SaturatingAdd(state.tokens, 100);
        SaveManager::instance->UpdateState();
    }
    CustomAnalytics::LogEvent(win ? "Career Win" : "Career Lose");
}

// Works in whole fives, so the result is a multiple of 5. For a score of 104, q is 20, c is 10 or
// 11 and the opponent gets 50 or 55. For 30, c is -4 or -3 and the negative product becomes 0.
int GameOver::OpponentScore(int score) {
    const int q = score / 5;
    const int c = Random::Range(q - 10, q - 8);  // q - 10 or q - 9
    const int opponent = 5 * c;
    // Raised to 0 first; only a score that was not raised is lowered, so a player with 0 points
    // still faces 0 rather than -10.
    if (opponent < 0) return 0;
    if (opponent > score - 10) return score - 10;
    return opponent;
}

// An index with no picture (none found for the player: -1) shows the unknown flag, or hides the
// flag when the scene gave none.
void GameOver::ShowFlag(Image& image, int flagIndex) const {
    const bool known = flagIndex >= 0 && flagIndex < static_cast<int>(flagSprites.size());
    image.sprite = known ? flagSprites[static_cast<std::size_t>(flagIndex)] : unknownFlagSprite;
    image.SetEnabled(image.sprite != nullptr);
}

Routine GameOver::HomeCo() {
    // Waits on real time, so a stopped game clock does not hold up the return to the menu.
    co_await WaitRealtime(4);
    if (!Quorin::XR::SaveManager::Instance->state.vrModeOn) AdManager::instance->ShowInterstitialAd();
    FadeManager::instance->FadeOut(1);
}
