#include "ads/AdManager.h"
#include "ads/GoogleAd.h"
#include "ads/VideoAds.h"
#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "content/Scenes.h"
#include "content/SocialControls.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "ui/BackButton.h"
#include "services/DisplayMessage.h"
#include "xr/AntiDrift.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

// One frame later: a write that fails as a scene starts would otherwise be toasted before the
// scene's toast panel has started, and hidden itself.
Routine ToastProgressNotSaved() {
    co_await NextFrame();
    if (DisplayMessage::instance) DisplayMessage::instance->ShowMsg(kProgressNotSaved);
}

}  // namespace

// In this order: the stores load their records on creation, before anyone reads them.
void BuildPersistentManagers() {
    auto* save = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    save->onWriteFailed = [save] { save->StartRoutine(ToastProgressNotSaved()); };
    GameObject::Create("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
    GameObject::Create("AnalyticsSaveManager")->AddComponent<Quorin::Analytics::SaveManager>();
    GameObject::Create("CustomAnalytics")->AddComponent<CustomAnalytics>();
    GameObject* ads = GameObject::Create("AdManager");
    auto* manager = ads->AddComponent<AdManager>();
    manager->videoAdsScript = ads->AddComponent<VideoAds>();
    manager->googleAdScript = ads->AddComponent<GoogleAd>();
    GameObject::Create("BackButton")->AddComponent<BackButton>();
    GameObject::Create("AntiDrift")->AddComponent<AntiDrift>();
    BuildDevelopmentAids();  // a scene object of each scene, not kept across loads
}

}  // namespace zentara::Scenes
