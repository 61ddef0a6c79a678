/*
 * Runs the home menu for the head-tracked views. Enabling it picks which of the two menus is
 * visible, fills the inherited carousel and opens the home panel. Its buttons share their actions
 * with the normal home panel through HomeButtons, but the lobby is switched on this menu's own
 * panels, not through NCanvas.
 */
#include "ui/menus/XRMenu.h"

#include "services/AudioManager.h"
#include "persistence/GameType.h"
#include "persistence/SaveManager.h"
#include "platform/input/Input.h"
#include "services/FadeManager.h"
#include "ui/Pages.h"
#include "ui/menus/HomeButtons.h"
#include "ui/menus/NHomeManager.h"

using namespace platform;

namespace {

void Click() { AudioManager::instance->PlayButtonClick(); }

}  // namespace

void XRMenu::OnEnable() {
    const bool headTracked = SaveManager::instance->state.gyroMode;
    xrMenu->SetActive(headTracked);
    normalMenu->SetActive(!headTracked);
    // The table must be in place before ShowProgress, which indexes it to choose and draw an
    // armour. It is a copy, taken afresh at each enable.
    charStats = nHomeManager->charStats;
    ShowProgress(*levelText);
    home->SetActive(true);
    preMulti->SetActive(false);
}

void XRMenu::Update() {
    // Leaving by the back key fades, unlike the view selection button, which loads the same scene
    // at once.
    if (Input::GetKeyDown(KeyCode::Escape)) FadeManager::instance->FadeOut(0);
}

void XRMenu::OnClickCareer() {
    Click();
    HomeButtons::StartCareer();
}

void XRMenu::OnClickMultiplayer() {
    Click();
    HomeButtons::SaveGameMode(static_cast<int>(GameType::multiplayer));
    home->SetActive(false);
    preMulti->SetActive(true);
}

void XRMenu::OnClickMultiBack() {
    Click();
    home->SetActive(true);
    preMulti->SetActive(false);
}

void XRMenu::OnClickViewSelection() {
    Click();
    HomeButtons::BackToViewSelection();
}

void XRMenu::OnClickMoreGames() {
    Click();
    HomeButtons::OpenPage(Pages::developer, "More Games");
}

void XRMenu::OnClickFollow() {
    Click();
    HomeButtons::OpenPage(Pages::social, "Follow");
}

void XRMenu::OnClickRate() {
    Click();
    HomeButtons::OpenPage(Pages::store, "Rate Us");
}
