/*
 * Handles the back key by the active scene's build index, and fades to scene 1 when focus is lost
 * in multiplayer. The first instance survives scene loads and serves them all.
 */
#include "ui/BackButton.h"

#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "services/FadeManager.h"

using namespace platform;

void BackButton::Awake() {
    // A later copy removes itself, so one key press is not handled twice.
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void BackButton::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    const int scene = SceneManager::GetActiveScene().buildIndex;
    if (scene == 1) Application::Quit();
    else if (scene > 1) FadeManager::instance->FadeOut(1);
    // Scene 0 quits from its own screen.
}

void BackButton::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && GameRules::IsMultiplayer(SaveManager::instance->state.gameModeSelected)) FadeManager::instance->FadeOut(1);
}
