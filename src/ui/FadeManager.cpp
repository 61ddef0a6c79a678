#include "ui/FadeManager.h"

#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

using namespace platform;

void FadeManager::FadeIn() { StartRoutine(BeginFade(startCol, endCol, fadeInDuration)); }

void FadeManager::FadeOut(int scene) {
    if (StartFadeOut()) StartRoutine(BeginFade(endCol, startCol, fadeOutduration, scene));
}

void FadeManager::FadeOut(const std::string& scene) {
    if (StartFadeOut()) StartRoutine(BeginFade(endCol, startCol, fadeOutduration, scene));
}

bool FadeManager::StartFadeOut() {
    if (fadingOut_) return false;
    fadingOut_ = true;
    if (fadeImage) {
        imageTookPresses_ = fadeImage->raycastTarget;
        fadeImage->raycastTarget = true;
    }
    return true;
}

// The load happens at the end of this frame, after the input of the frame was handled; a scene
// that cannot be loaded leaves this one usable again.
void FadeManager::EndFadeOut() {
    if (!fadingOut_) return;
    fadingOut_ = false;
    if (fadeImage) fadeImage->raycastTarget = imageTookPresses_;
}

Routine FadeManager::BeginFade(Color from, Color to, float duration) {
    // The last blended step can fall short: with a duration of 1 and frames of 0.3 it is drawn at
    // 0.9, so the exact end colour is set here.
    return Fade(from, to, duration, [this, to] { fadeImage->color = to; });
}

Routine FadeManager::BeginFade(Color from, Color to, float duration, int scene) {
    return Fade(from, to, duration, [this, scene] {
        SceneManager::LoadScene(scene);
        EndFadeOut();
    });
}

Routine FadeManager::BeginFade(Color from, Color to, float duration, std::string scene) {
    return Fade(from, to, duration, [this, scene = std::move(scene)] {
        SceneManager::LoadScene(scene);
        EndFadeOut();
    });
}

Routine FadeManager::Fade(Color from, Color to, float duration, std::function<void()> finish) {
    float timer = 0;
    // Written so that a NaN duration, like a negative one, ends the fade at once.
    if (duration >= 0) {
        do {
            // A zero-length fade shows its end colour rather than 0/0.
            const float t = duration > 0 ? timer / duration : 1.0f;
            fadeImage->color = Color::Lerp(from, to, t);
            timer += Time::unscaledDeltaTime;
            co_await NextFrame{};
        } while (timer <= duration);
    }
    // Reached for skipped fades too, so an odd duration still loads the scene.
    finish();
}
