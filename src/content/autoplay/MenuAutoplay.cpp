#include "content/autoplay/MenuAutoplay.h"

#include <chrono>

#include "content/Scenes.h"
#include "online/NPreMultiplayer.h"
#include "online/ProfileManager.h"
#include "persistence/SaveManager.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Permission.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using namespace platform;

namespace zentara {
namespace {

// A moment to read the screen after each click, and a longer one after a scene has faded in.
constexpr float kAfterClick = 0.5f;
constexpr float kAfterSceneChange = 1.2f;
// The longest a player waits for their flag before pressing Done anyway (wall-clock seconds: a
// headless run's frames go by far faster than the server answers).
constexpr double kLongestFlagWait = 10.0;

const char* ButtonOf(ViewChoice view) {
    switch (view) {
        case ViewChoice::normal: return "Normal";
        case ViewChoice::gyro: return "Gyro";
        case ViewChoice::vr: return "VR";
        case ViewChoice::ar: return "AR";
        case ViewChoice::av: return "AV";
    }
    return "Normal";
}

bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

NPreMultiplayer* OpenLobby() {
    for (NPreMultiplayer* lobby : FindObjectsOfType<NPreMultiplayer>())
        if (lobby->isActiveAndEnabled()) return lobby;
    return nullptr;
}

}  // namespace

void MenuAutoplay::BeforeFrame(float frameSeconds) {
    if (releaseNext_) {
        InputFeed::ReleaseMouseButton(0);
        releaseNext_ = false;
        return;
    }
    const Scene scene = SceneManager::GetActiveScene();
    if (scene.handle != sceneSeen_) {
        sceneSeen_ = scene.handle;
        pause_ = kAfterSceneChange;
    }
    if (pause_ > 0) {
        pause_ -= frameSeconds;
        return;
    }
    retryWait_.reset();
    if (!gaveUp_.empty()) return;
    if (scene.buildIndex == Scenes::kViewSelection) ViewSelection();
    else if (scene.buildIndex == Scenes::kMainMenu) Home();
}

void MenuAutoplay::ViewSelection() {
    if (ProfileManager::instance && Shown(&ProfileManager::instance->gameObject())) {
        Profile();
        return;
    }
    if (AllowCamera()) return;
    if (Click(ButtonOf(plan_.view))) pause_ = kAfterSceneChange;
}

// The camera views ask for the camera: the player allows it, on the desktop's dialog or, where
// no dialog is shown (headless), as the answer to the open request.
bool MenuAutoplay::AllowCamera() {
    if (Click("Allow")) return true;
    if (Permission::pendingCount() == 0) return false;
    Permission::AnswerPending(true);
    pause_ = kAfterClick;
    return true;
}

// The name goes into the field once; Done is pressed again after an error line, up to maxTries
// presses. Done waits for the first answer of the flag lookup, as a player glances at their flag:
// registered before it, the player's server record would keep no flag for good.
void MenuAutoplay::Profile() {
    ProfileManager& profile = *ProfileManager::instance;
    if (Shown(profile.loadingGo.get())) return;
    InputField& field = *profile.usenameIp;
    if (field.text().empty() && !typed_) {
        if (!field.isFocused()) {
            Click("NameField");
            return;
        }
        InputFeed::TypeText(plan_.userName);
        typed_ = true;
        pause_ = kAfterClick;
        return;
    }
    if (SaveManager::instance && SaveManager::instance->state.country.empty() && !profile.countryLookupAnswered()) {
        const auto now = std::chrono::steady_clock::now();
        if (!flagWaitStart_) flagWaitStart_ = now;
        if (std::chrono::duration<double>(now - *flagWaitStart_).count() < kLongestFlagWait) return;
    }
    if (registrations_ == maxTries) {
        gaveUp_ = "the game server did not confirm the registration in " + std::to_string(maxTries) + " tries";
        return;
    }
    if (registrations_ > 0 && !pausedBeforeRetry_) {  // the error line is back: a pause, then again
        pausedBeforeRetry_ = true;
        PauseBeforeRetry(3 * kAfterClick);
        return;
    }
    if (!Click("Done")) return;
    ++registrations_;
    pausedBeforeRetry_ = false;
    pause_ = 3 * kAfterClick;
}

void MenuAutoplay::PauseBeforeRetry(float seconds) {
    pause_ = seconds;
    retryWait_.emplace();
}

// A popup over the home panel (an offer, another game's promotion) is closed before anything else.
bool MenuAutoplay::ClosePopup() { return Click("NoThanks") || Click("Close"); }

void MenuAutoplay::Home() {
    if (ClosePopup()) return;
    if (OpenLobby()) {
        Lobby();
        return;
    }
    if (plan_.multiplayer) {
        if (!Click("FindOpponent")) Click("Multiplayer");
    } else if (!Click("PlayCareer")) {
        Click("Career");
    }
}

// The lobby counts down and starts the match by itself; after a failed search it goes home and
// tries again, up to maxTries searches.
void MenuAutoplay::Lobby() {
    const std::string& status = OpenLobby()->infoText->text;
    const bool failed = status == "No Player Found Try Again" || status == "Internet Connection Error. Try Again" ||
                        status == "Server Connection Error. Try Again";
    if (!failed) return;
    if (searches_ + 1 == maxTries) {
        gaveUp_ = "no opponent found in " + std::to_string(maxTries) + " searches";
        return;
    }
    if (!Click("Home")) return;
    ++searches_;
    PauseBeforeRetry(2.0f);
}

// Only a button the pointer reaches: nothing else lies over its middle.
bool MenuAutoplay::Click(std::string_view name) {
    for (Selectable* target : FindObjectsOfType<Selectable>()) {
        if (target->gameObject().name != name || !target->IsInteractable()) continue;
        const Rect rect = RectTransform::Of(target->gameObject()).screenRect();
        if (rect.width <= 0 || rect.height <= 0) continue;
        const Vector2 middle{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        const auto hits = EventSystem::RaycastAll(middle);
        if (hits.empty() || !hits.front().gameObject || !hits.front().gameObject->transform().IsChildOf(target->transform()))
            continue;
        InputFeed::SetMousePosition(middle);
        InputFeed::PressMouseButton(0);
        releaseNext_ = true;
        pause_ = kAfterClick;
        lastClicked_ = std::string(name);
        return true;
    }
    return false;
}

}  // namespace zentara
