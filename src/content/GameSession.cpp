#include "content/GameSession.h"

#include <algorithm>

#include "analytics/CustomAnalytics.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOver.h"
#include "gameplay/PlayerHealth.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/app/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

using namespace platform;

namespace zentara {

namespace {

MenuAutoplay::Plan PlanOf(const GameSetup& setup) {
    MenuAutoplay::Plan plan;
    plan.userName = setup.userName;
    plan.view = setup.view.value_or(ViewChoice::normal);
    plan.multiplayer = setup.mode == 1;
    return plan;
}

}  // namespace

GameSession::GameSession(const GameSetup& setup)
    : autoplayOn_(setup.autoplay),
      autoplay_(setup.player, setup.seed.value_or(0)),
      menuAutoplay_(PlanOf(setup)),
      firstScene_(setup.scene) {
    Scenes::RegisterAll();
    if (setup.seed) Random::InitState(*setup.seed);
    CustomAnalytics::eventLogged = [this](const std::string& name) {
        if (onEvent) onEvent(EventDisplayName(name));
    };
    SceneManager::LoadSceneImmediately(setup.scene);
    // The menus read the save as they open, so a menu scene opens again on the prepared save.
    if (ApplySetup(setup) && setup.scene < Scenes::kGame) SceneManager::LoadSceneImmediately(setup.scene);
}

// The run is over: every object and routine goes (there is no other tear-down of the engine),
// so the caller can close the preferences store after it.
GameSession::~GameSession() {
    CustomAnalytics::eventLogged = nullptr;
    Engine::Shutdown();
}

// Written as the menus and the view selection screen would have left the save. The managers
// have loaded their records on creation.
bool GameSession::ApplySetup(const GameSetup& setup) {
    if (!setup.level && !setup.mode && !setup.view) return false;
    SaveState& state = SaveManager::instance->state;
    if (setup.level) state.playerLevel = *setup.level;
    if (setup.mode) state.gameModeSelected = *setup.mode;
    if (setup.view) state.gyroMode = FlagsOf(*setup.view).gyroMode;
    SaveManager::instance->UpdateState();
    if (setup.view) {
        auto& xr = *Quorin::XR::SaveManager::Instance;
        xr.state.vrModeOn = FlagsOf(*setup.view).vrModeOn;
        xr.state.arModeOn = FlagsOf(*setup.view).arModeOn;
        xr.Save();
        xr.Load();
    }
    return true;
}

void GameSession::BeforeFrame(float frameSeconds) {
    if (!autoplayOn_) return;
    if (SceneManager::GetActiveScene().buildIndex >= Scenes::kGame) autoplay_.BeforeFrame(frameSeconds);
    else menuAutoplay_.BeforeFrame(frameSeconds);
}

void GameSession::AfterFrame() {
    WatchGame();
    const int scene = SceneManager::GetActiveScene().buildIndex;
    if (scene >= Scenes::kGame) gamePlayed_ = true;
    if (scene == Scenes::kMainMenu && gamePlayed_) menuReached_ = true;
}

void GameSession::WatchGame() {
    GameController* controller = GameController::instance.get();
    if (!controller) return;
    if (watched_.get() != controller) {  // a new game began this frame
        watched_ = controller;
        reported_ = false;
        current_ = {};
        current_.level = SaveManager::instance ? SaveManager::instance->state.playerLevel : 0;
        startTime_ = Time::time;
    }
    if (reported_ || !controller->gameWinOver) return;
    reported_ = true;
    // The result as the screen shows it: multiplayer always wins.
    const GameOver* screen = controller->GetComponent<GameOver>();
    current_.multiplayer = controller->gameType != GameType::career;
    current_.win = current_.multiplayer || (screen && screen->statusText && screen->statusText->text == "YOU WIN");
    current_.score = controller->score;
    if (PlayerHealth* health = PlayerHealth::instance.get()) current_.damageTaken = health->maxHealth - health->currentHealth;
    current_.seconds = Time::time + Time::deltaTime - startTime_;
    results_.push_back(current_);
    if (onResult) onResult(current_);
}

std::string EventDisplayName(const std::string& loggedName) {
    std::string name = loggedName;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace zentara
