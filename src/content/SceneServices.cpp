/*
 * Creates the objects that each scene needs around its own content and wires their components
 * together by hand. BuildSceneServices makes the event system, then calls one builder each for
 * messages, fading and sound. Each builder adds a component and fills its public fields with the
 * images, text, colours or clips it works on.
 */
#include "content/SceneServices.h"

#include "content/Clips.h"
#include "content/MenuArt.h"
#include "content/UiKit.h"
#include "persistence/StoredRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/EventSystem.h"
#include "services/AudioManager.h"
#include "services/DisplayMessage.h"
#include "services/FadeManager.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

void BuildMessages() {
    GameObject* canvas = Ui::Canvas("MessageCanvas", 50);
    auto* messages = canvas->AddComponent<DisplayMessage>();
    // Above the bottom banner ad, which would otherwise hide the text.
    GameObject* info = Ui::Rect("Info", *canvas, {{0.5f, 0.3f}, {}, {1300, 120}});
    Image* back = Ui::Picture("Back", *info, {Ui::kStretch}, Color::white(), MenuArt::Panel(Color::Hex(0x18FFFF)));
    // Uses the border stored in the panel sprite, so the rounded corners keep their shape across
    // the 1300 × 120 box.
    back->type = Image::Type::Sliced;
    messages->infoGo = info;
    messages->infoTxt = Ui::Label("InfoText", *info, {Ui::kStretch}, "", 44, Color::white());
    // Hands over the function itself without calling it, so the notices are taken only when
    // DisplayMessage asks for them.
    messages->noticesAtStart = TakeRestoreNotices;
}

void BuildFader() {
    GameObject* canvas = Ui::Canvas("FadeCanvas", 100);
    auto* fader = canvas->AddComponent<FadeManager>();
    // Starts in the same black as startCol, so the picture already matches the beginning of the
    // fade to clear.
    fader->fadeImage = Ui::Picture("FadeImage", *canvas, {Ui::kStretch}, Color::black());
    fader->startCol = Color::black();
    fader->endCol = Color::clear();
}

void BuildMusic() {
    GameObject* go = GameObject::Create("AudioManager");
    auto* music = go->AddComponent<AudioSource>();
    music->loop = true;
    music->volume = 0.35f;
    music->playOnAwake = false;
    // A second source gives clicks their own volume and no looping, independent of the music's
    // 0.35 and loop.
    auto* sfx = go->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    auto* manager = go->AddComponent<AudioManager>();
    manager->audioSource = music;
    manager->sfx = sfx;
    manager->gameClips = Clips::GameMusic();
    manager->menuClips = Clips::MenuMusic();
    manager->sfxClips = {Clips::Click()};
}

}  // namespace

void BuildSceneServices() {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    BuildMessages();
    BuildFader();
    BuildMusic();
}

}  // namespace zentara::Scenes
