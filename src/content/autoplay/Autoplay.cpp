#include "content/autoplay/Autoplay.h"

#include <cmath>

#include "gameplay/GameController.h"
#include "gameplay/HitTable.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/TerraceSpawner.h"
#include "platform/device/Application.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "xr/CamDrag.h"
#include "xr/GyroControl.h"

using namespace platform;

namespace zentara {
namespace {

// Where enemies come from: the player looks there while waiting for them.
constexpr Vector3 kArenaCentre{0, 30, 125};
constexpr Vector3 kTerraceCentre{0, -10, -110};

Autoplay::Aim AimOf(Vector3 localDirection) {
    const Vector3 d = localDirection.normalized();
    return {std::atan2(d.x, d.z) * Mathf::Rad2Deg, std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg};
}

Transform* Eye() {
    GameController* controller = GameController::instance.get();
    if (!controller || !controller->camDrag) return nullptr;
    return &controller->camDrag->transform();
}

bool OnTheTerrace() {
    GameController* controller = GameController::instance.get();
    return controller && controller->terraceSpawner && controller->terraceSpawner->enabled();
}

bool HeadTracked() {
    GameController* controller = GameController::instance.get();
    return controller && controller->gyroControl && controller->gyroControl->isActiveAndEnabled();
}

// Until the game controller's first frame neither control is on: nothing to turn yet.
bool ControlsChosen() {
    GameController* controller = GameController::instance.get();
    return HeadTracked() || (controller->camDrag && controller->camDrag->isActiveAndEnabled());
}

}  // namespace

void Autoplay::RefreshTargets() {
    ObjectsPooler* pool = ObjectsPooler::instance.get();
    if (!pool) {
        targets_.clear();
        chosen_ = nullptr;
        poolSizeSeen_ = 0;
        return;
    }
    if (pool->pooledObjectList.size() == poolSizeSeen_) return;
    poolSizeSeen_ = pool->pooledObjectList.size();
    targets_.clear();
    chosen_ = nullptr;
    for (auto& copy : pool->pooledObjectList)
        if (copy) AddTargets(*copy);
}

// Every collider of the copy that the bullets' hit table leads to a health, with the first model
// under it (or under the copy): a snake gives one target per body part.
void Autoplay::AddTargets(GameObject& copy) {
    for (Collider* collider : copy.GetComponentsInChildren<Collider>(true)) {
        Damageable* health = FindHitTarget(collider->gameObject());
        if (!health) continue;
        Renderer* model = collider->gameObject().GetComponentInChildren<MeshRenderer>(true);
        if (!model) model = copy.GetComponentInChildren<MeshRenderer>(true);
        targets_.push_back({health, collider, model});
    }
}

// A warped-out robot has its collider off; a bot that has not dropped yet, or a saucer between
// its jumps, has its model hidden: neither can be seen.
bool Autoplay::Visible(const Target& target) {
    Collider* collider = target.collider.get();
    if (!collider || !collider->enabled() || !collider->gameObject().activeInHierarchy()) return false;
    return !target.model || (target.model->enabled() && target.model->gameObject().activeInHierarchy());
}

const Autoplay::Target* Autoplay::NearestVisible(const Transform& eye) const {
    const Target* best = nullptr;
    float bestDistance = 0;
    const Vector3 from = eye.position();
    for (const Target& target : targets_) {
        if (!Visible(target)) continue;
        const float d = (target.collider->transform().position() - from).sqrMagnitude();
        if (!best || d < bestDistance) best = &target, bestDistance = d;
    }
    return best;
}

// The view's wanted heading, in the frame of the eye's parent (the frame the controls turn in).
Autoplay::Aim Autoplay::Wanted(const Transform& eye) {
    if (!chosen_ || !Visible(*chosen_) || ++framesSinceLook_ >= framesBetweenLooks) {
        chosen_ = NearestVisible(eye);
        framesSinceLook_ = 0;
    }
    const Target* target = chosen_;
    const Vector3 idle = OnTheTerrace() ? kTerraceCentre : kArenaCentre;
    const Vector3 point = target ? target->collider->transform().TransformPoint(target->collider->center) : idle;
    const Quaternion parent = eye.parent() ? eye.parent()->rotation() : Quaternion::identity();
    return AimOf(Quaternion::Inverse(parent) * (point - eye.position()));
}

void Autoplay::BeforeFrame(float frameSeconds) {
    RefreshTargets();
    Transform* eye = Eye();
    if (!eye || !ControlsChosen()) return;
    const Aim now = AimOf(eye->localRotation() * Vector3::forward());
    const Aim want = Wanted(*eye);
    Aim step{Mathf::DeltaAngle(now.yaw, want.yaw), want.pitch - now.pitch};
    const float length = std::sqrt(step.yaw * step.yaw + step.pitch * step.pitch);
    const float limit = maxTurnRate * frameSeconds;
    if (length > limit) step = {step.yaw * limit / length, step.pitch * limit / length};
    if (HeadTracked()) Turn(*eye, step);
    else Drag(*eye, step);
}

// Head-tracked views: the head turns; the game reads the orientation from the head tracker.
void Autoplay::Turn(const Transform& /*eye*/, Aim step) {
    if (!headFed_) {
        head_ = Quaternion::identity();
        InputFeed::SetHeadOrientation(head_);  // where tracking begins
        headFed_ = true;
    }
    const Aim now = AimOf(head_ * Vector3::forward());
    head_ = Quaternion::Euler(-(now.pitch + step.pitch), now.yaw + step.yaw, 0);
    InputFeed::SetHeadOrientation(head_);
}

// The normal view: a finger drags on the touch field; it lifts and grabs again near the edges.
void Autoplay::Drag(const Transform& /*eye*/, Aim step) {
    const Vector2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
    if (finger_ < 0) {
        if (liftedLastFrame_) {
            liftedLastFrame_ = false;
            return;
        }
        fingerAt_ = centre;
        finger_ = InputFeed::BeginTouch(fingerAt_);
        return;  // the press itself moves nothing; the drag starts next frame
    }
    fingerAt_ += Vector2{step.yaw, step.pitch} / dragDegreesPerPixel;
    const float margin = 40;
    if (fingerAt_.x < margin || fingerAt_.y < margin || fingerAt_.x > Screen::width - margin ||
        fingerAt_.y > Screen::height - margin) {
        InputFeed::EndTouch(finger_);
        finger_ = -1;
        liftedLastFrame_ = true;
        return;
    }
    InputFeed::MoveTouch(finger_, fingerAt_);
}

}  // namespace zentara
