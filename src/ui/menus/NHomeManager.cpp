/*
 * Answers the home panel's buttons. A handler plays the click sound, then passes the work to
 * HomeButtons or switches panels through NCanvas. Card browsing and the progress lines come from
 * ArmourCarousel, so they need no handlers here.
 */
#include "ui/menus/NHomeManager.h"

#include "services/AudioManager.h"
#include "persistence/GameType.h"
#include "ui/NCanvas.h"
#include "ui/Pages.h"
#include "ui/menus/HomeButtons.h"

namespace {

void Click() { AudioManager::instance->PlayButtonClick(); }

}  // namespace

void NHomeManager::OnClickCareer() {
    Click();
    HomeButtons::StartCareer();
}

void NHomeManager::OnClickMultiplayer() {
    Click();
    // The mode is saved before the lobby appears, so the record already says multiplayer while the
    // lobby is on screen.
    HomeButtons::SaveGameMode(static_cast<int>(GameType::multiplayer));
    NCanvas::instance->ShowPreMulti();
}

void NHomeManager::OnClickSettings() {
    Click();
    NCanvas::instance->ShowSettings();
}

void NHomeManager::OnClickViewSelection() {
    Click();
    HomeButtons::BackToViewSelection();
}

void NHomeManager::OnClickMoreGames() {
    Click();
    HomeButtons::OpenPage(Pages::developer, "More Games");
}

void NHomeManager::OnClickKavrik() {
    Click();
    HomeButtons::OpenPage(Pages::kavrik, "Promo");
}

void NHomeManager::OnClickSolvane() {
    Click();
    HomeButtons::OpenPage(Pages::solvane, "Promo Solvane");
}

void NHomeManager::OnClickFyrlon() {
    Click();
    HomeButtons::OpenPage(Pages::fyrlon, "Promo Fyrlon");
}
