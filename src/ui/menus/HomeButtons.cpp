/*
 * Carries out the saves, scene loads and page openings that the home menus' button handlers ask
 * for.
 */
#include "ui/menus/HomeButtons.h"

#include "analytics/CustomAnalytics.h"
#include "persistence/GameType.h"
#include "persistence/SaveManager.h"
#include "platform/scene/SceneManager.h"
#include "ui/Pages.h"

namespace HomeButtons {

void SaveGameMode(int gameType) {
    SaveManager::instance->state.gameModeSelected = gameType;
    SaveManager::instance->UpdateState();
}

void StartCareer() {
    // The mode is saved before the load is asked for, so the record already says career when the
    // game scene starts.
    SaveGameMode(static_cast<int>(GameType::career));
    platform::SceneManager::LoadScene(2);
}

void BackToViewSelection() { platform::SceneManager::LoadScene(0); }

void OpenPage(std::string_view settingKey, std::string_view eventName) {
    Pages::Open(settingKey);
    CustomAnalytics::LogEvent(eventName);
}

}  // namespace HomeButtons
