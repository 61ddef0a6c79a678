// zentara in the browser: the game on the page's canvas, from the view selection screen. The
// page (WebPage.js) has mounted the data directory from IndexedDB before main runs; the game
// server is the one that served the page, at the page's own origin.
#include <emscripten.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "content/GameSession.h"
#include "gameplay/Damageable.h"
#include "gameplay/GameController.h"
#include "platform/app/web/WebApp.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalNotifications.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Find.h"
#include "platform/settings/Settings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/web/DataSync.h"
#include "xr/VRInteractive.h"
#include "xr/VRRaycaster.h"

namespace {

std::string PageOrigin() {
    char* origin = static_cast<char*>(reinterpret_cast<void*>(EM_ASM_INT({ return allocateUTF8(location.origin); })));
    std::string text = origin ? origin : "";
    free(origin);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Vector(platform::Vector3 v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

// The buttons a tap would reach now (on top where they are drawn), at their middles in screen
// pixels from the bottom-left, and the text fields with what they hold.
std::string Controls() {
    std::string buttons, fields;
    for (platform::Selectable* target : platform::FindObjectsOfType<platform::Selectable>()) {
        const platform::Rect rect = platform::RectTransform::Of(target->gameObject()).screenRect();
        if (rect.width <= 0 || rect.height <= 0) continue;
        const platform::Vector2 middle{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        const auto hits = platform::EventSystem::RaycastAll(middle);
        const bool onTop = !hits.empty() && hits.front().gameObject &&
                           hits.front().gameObject->transform().IsChildOf(target->transform());
        const std::string entry = "{\"name\":" + Quoted(target->gameObject().name) + ",\"x\":" + std::to_string(middle.x) +
                                  ",\"y\":" + std::to_string(middle.y) +
                                  ",\"usable\":" + (onTop && target->IsInteractable() ? "true" : "false");
        if (auto* field = dynamic_cast<platform::InputField*>(target))
            fields += (fields.empty() ? "" : ",") + entry + ",\"text\":" + Quoted(field->text()) +
                      ",\"focused\":" + (field->isFocused() ? "true" : "false") + "}";
        else
            buttons += (buttons.empty() ? "" : ",") + entry + "}";
    }
    return ",\"buttons\":[" + buttons + "],\"fields\":[" + fields + "]";
}

// Where a point lies as seen from a viewer: degrees to the right of its forward axis and above it.
std::string Bearing(const platform::Transform& viewer, platform::Vector3 world) {
    const platform::Vector3 local = viewer.InverseTransformPoint(world);
    const float right = std::atan2(local.x, local.z) * 57.29578f;
    const float up = std::atan2(local.y, std::hypot(local.x, local.z)) * 57.29578f;
    return "[" + std::to_string(right) + "," + std::to_string(up) + "]";
}

// What the head-tracked views are aimed with: the gaze pointer's element under it, whether it
// fills toward a press and where the elements it can press lie from it; in a game the score and
// where the enemy nearest the aim lies from the camera.
std::string Aiming() {
    std::string json;
    if (auto* gaze = platform::FindObjectOfType<Quorin::XR::VRRaycaster>()) {
        const platform::Transform& eye = gaze->transform();
        json += ",\"gazed\":" + (gaze->gazed() ? Quoted(gaze->gazed()->gameObject().name) : std::string("null"));
        json += ",\"dwelling\":" + std::string(gaze->dwelling() ? "true" : "false");
        std::string targets;
        for (auto* item : platform::FindObjectsOfType<Quorin::XR::VRInteractive>()) {
            // The middle of what the gaze ray hits, where the element has its box.
            const auto* box = item->GetComponent<platform::BoxCollider>();
            const platform::Vector3 middle = box ? item->transform().TransformPoint(box->center) : item->transform().position();
            targets += (targets.empty() ? "" : ",") + Quoted(item->gameObject().name) + ":" + Bearing(eye, middle);
        }
        json += ",\"gazeTargets\":{" + targets + "}";
    }
    GameController* game = GameController::instance.get();
    platform::Camera* camera = platform::Camera::main();
    if (!game || !camera) return json;
    json += ",\"score\":" + std::to_string(game->score);
    const platform::Transform& view = camera->transform();
    float nearest = 1e9f;
    std::string enemy = "null";
    for (Damageable* target : platform::FindObjectsOfType<Damageable>()) {
        const platform::Vector3 to = target->transform().position() - view.position();
        const float off = platform::Vector3::Angle(view.forward(), to);
        if (off < nearest) nearest = off, enemy = Bearing(view, target->transform().position());
    }
    return json + ",\"enemy\":" + enemy;
}

// What the page and its tests read of the game: where it is, where it looks, what it kept.
std::string Status(const zentara::GameSession& session, const std::vector<std::string>& events) {
    std::string json = "{\"scene\":" + Quoted(platform::SceneManager::GetActiveScene().name);
    if (platform::Camera* camera = platform::Camera::main())
        json += ",\"cameraEuler\":" + Vector(camera->transform().eulerAngles());
    json += ",\"cameras\":" + std::to_string(platform::Camera::allCameras().size());
    json += ",\"headEuler\":" + Vector(platform::HeadTracker::rotation().eulerAngles());
    json += ",\"gyro\":" + std::string(platform::SystemInfo::supportsGyroscope ? "true" : "false");
    json += ",\"results\":" + std::to_string(session.results().size());
    json += ",\"writes\":" + std::to_string(platform::DataSync::writes());
    json += ",\"synced\":" + std::to_string(platform::DataSync::synced());
    json += ",\"syncFailures\":" + std::to_string(platform::DataSync::failures());
    json += ",\"screen\":[" + std::to_string(platform::Screen::width) + "," + std::to_string(platform::Screen::height) + "]";
    json += Controls();
    json += Aiming();
    json += ",\"events\":[";
    for (size_t i = events.size() > 20 ? events.size() - 20 : 0; i < events.size(); ++i)
        json += (json.back() == '[' ? "" : ",") + Quoted(events[i]);
    return json + "]}";
}

}  // namespace

int main() {
    const std::string origin = PageOrigin();
    std::vector<std::string> args = {"--set", "server.baseUrl=" + origin, "--set", "geolocation.baseUrl=" + origin};
    if (auto error = platform::Settings::Init(args)) {
        platform::Log::Error(*error);
        return 2;
    }
    const zentara::ParsedOptions parsed = zentara::ParseGameOptions({});
    if (auto error = platform::PlayerPrefs::OpenDefault()) {
        platform::Log::Error(*error);
        return 2;
    }
    static zentara::GameOptions options = parsed.options;
    options.seed = platform::Random::EntropySeed();
    std::cout << "seed: " << *options.seed << '\n';

    static std::unique_ptr<zentara::GameSession> session;
    static std::vector<std::string> events;
    platform::WebRun run;
    run.start = [] {
        platform::LocalNotifications::SetDesktopDelivery(true);  // the page shows reminders
        session = std::make_unique<zentara::GameSession>(zentara::SetupFrom(options));
        session->onEvent = [](const std::string& name) { events.push_back(name); };
        session->onResult = [](const zentara::GameResult& r) { std::cout << zentara::ResultLine(r) << '\n'; };
    };
    run.beforeFrame = [](float seconds) { session->BeforeFrame(seconds); };
    run.afterFrame = [] { session->AfterFrame(); };
    run.status = [] { return Status(*session, events); };
    std::string why;
    if (!platform::RunWeb(std::move(run), &why)) {
        platform::Log::Error(why);
        return 1;
    }
    return 0;
}
