#include "persistence/SaveManager.h"

#include "persistence/DevKeys.h"
#include "platform/math/Saturating.h"

void SaveManager::Start() {
    // Rewrites the stored text in the current form at every start of the app.
    UpdateState();
}

void SaveManager::Update() {
    // A development key: one more career level.
    if (DevKeyDown(platform::KeyCode::I)) {
        state.playerLevel = platform::SaturatingAdd(state.playerLevel, 1);
        UpdateState();
    }
}
