/*
 * Drives the play-mode menu by switching its panels on and off. StartCo resets the panels and
 * labels, then restores the saved view after a short wait. Each mode button stores its number in
 * playMode and calls OnClickPlay, which branches on that number, so it must be set first.
 */
#include "ui/menus/MenuManager.h"

#include "persistence/GameType.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/time/Time.h"
#include "xr/ModeSelector.h"

using namespace platform;

Routine MenuManager::StartCo() {
    Time::timeScale = 1;
    saveManager = SaveManager::instance;
    playerLevel = saveManager->state.playerLevel;
    playModesPanel->SetActive(true);
    objectivesPanel->SetActive(false);
    multiMainPanel->SetActive(false);
    // The limits differ by one: at level 5 this label is already unlocked while survival still
    // shows its lock. Only the wording depends on the level here.
    timeAttackTagText->text = playerLevel < 5 ? "Unlocks At Level 5" : "Score Maximum In 60 Seconds";
    survivalTagText->text = playerLevel < 6 ? "Unlocks At Level 6" : "How Long You Can Survive?";
    // The two waits give the scene's other objects two frames before the mode selector is called.
    co_await NextFrame();
    co_await NextFrame();
    ApplySavedViewMode();
}

void MenuManager::ApplySavedViewMode() {
    const auto& view = Quorin::XR::SaveManager::Instance->state;
    Quorin::XR::ModeSelector& selector = *Quorin::XR::ModeSelector::instance;
    // The test for both flags must come first: with VR and AR both on, either single test would
    // match and AV would never be chosen.
    if (view.vrModeOn && view.arModeOn) selector.OnSelectAVMode();
    else if (view.vrModeOn) selector.OnSelectVRMode();
    else if (view.arModeOn) selector.OnSelectARMode();
    else selector.OnSelectGyroMode();
}

void MenuManager::OnClickCareer() {
    playMode = 0;
    OnClickPlay();
}

void MenuManager::OnClickMultiplayer() {
    playMode = 1;
    OnClickPlay();
}

void MenuManager::OnClickTimeAttack() {
    playMode = 2;
    OnClickPlay();
}

void MenuManager::OnClickSurvival() {
    playMode = 3;
    OnClickPlay();
}

void MenuManager::OnClickPlay() {
    if (playMode == 0) {
        playModesPanel->SetActive(false);
        objectivesPanel->SetActive(true);
    } else if (playMode == 1) {
        playModesPanel->SetActive(false);
        multiMainPanel->SetActive(true);
        // The panel is put back to its first stage at each opening, whichever stage was showing
        // before.
        betGo->SetActive(true);
        connGo->SetActive(false);
        matchGo->SetActive(false);
    }
}

void MenuManager::OnClickMultiBack() {
    playModesPanel->SetActive(true);
    multiMainPanel->SetActive(false);
    SaveManager::instance->state.gameModeSelected = static_cast<int>(GameType::career);
    SaveManager::instance->UpdateState();
}
