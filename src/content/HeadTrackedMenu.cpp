/*
 * Reads the saved gyro mode at start and switches head tracking and gaze reticle together.
 */
#include "content/HeadTrackedMenu.h"

#include "persistence/SaveManager.h"

namespace zentara {

void HeadTrackedMenu::Start() {
    const bool headTracked = SaveManager::instance->state.gyroMode;
    headTracking->SetEnabled(headTracked);
    gaze->SetActive(headTracked);
}

}  // namespace zentara
