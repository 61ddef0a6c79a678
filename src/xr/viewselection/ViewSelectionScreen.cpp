/*
 * Shows exactly one of the two panels, depending on whether the saved user name is empty;
 * SaveManager's instance must exist before Start.
 */
#include "xr/viewselection/ViewSelectionScreen.h"

#include "persistence/SaveManager.h"
#include "platform/input/Input.h"

void ViewSelectionScreen::Start() {
    const bool named = !SaveManager::instance->state.userName.empty();
    profile->SetActive(!named);
    viewSelection->SetActive(named);
    for (auto& button : buttons) button->interactable = platform::SystemInfo::supportsGyroscope;
}
