/*
 * Fills the screen from two stores: the player's name and the gyro flag come from the game's
 * SaveManager, the VR and AR flags from the XR one.
 */
#include "xr/viewselection/ViewSelectionScreen.h"

#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/input/Input.h"

namespace {

// The stored view as the cards are ordered: normal, gyro, VR, AR, AV.
std::size_t CurrentView() {
    const Quorin::XR::SaveState& view = Quorin::XR::SaveManager::Instance->state;
    // Both flags together mean card 4, so they are tested before either alone; the gyro flag
    // counts only when neither is set.
    if (view.vrModeOn && view.arModeOn) return 4;
    if (view.arModeOn) return 3;
    if (view.vrModeOn) return 2;
    return SaveManager::instance->state.gyroMode ? 1 : 0;
}

}  // namespace

void ViewSelectionScreen::Start() {
    const bool named = !SaveManager::instance->state.userName.empty();
    profile->SetActive(!named);
    viewSelection->SetActive(named);
    for (auto& button : buttons) button->interactable = platform::SystemInfo::supportsGyroscope;
    const std::size_t current = CurrentView();
    for (std::size_t i = 0; i < currentMarks.size(); ++i)
        if (currentMarks[i]) currentMarks[i]->SetActive(i == current);
}
