/*
 * Answers the settings panel's buttons: each plays the click sound, then switches panels through
 * NCanvas or opens a page through HomeButtons.
 */
#include "ui/menus/NSettingsManager.h"

#include "services/AudioManager.h"
#include "ui/NCanvas.h"
#include "ui/Pages.h"
#include "ui/menus/HomeButtons.h"

void NSettingsManager::OnClickHome() {
    AudioManager::instance->PlayButtonClick();
    NCanvas::instance->ShowHome();
}

void NSettingsManager::OnClickFollow() {
    AudioManager::instance->PlayButtonClick();
    HomeButtons::OpenPage(Pages::social, "Follow");
}

void NSettingsManager::OnClickRate() {
    AudioManager::instance->PlayButtonClick();
    HomeButtons::OpenPage(Pages::store, "Rate Us");
}
