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
#include "platform/render/Camera.h"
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

// How a person looks round when nothing is in sight: a slow sweep either side of where the
// enemies come from.
constexpr float kScanDegrees = 60;
constexpr float kScanPeriodSeconds = 6;
// How much further from the cross a person turns to take an enemy 1 unit nearer (degrees).
constexpr float kDegreesPerUnitAway = 0.1f;

Autoplay::Aim AimOf(Vector3 localDirection) {
    const Vector3 d = localDirection.normalized();
    return {std::atan2(d.x, d.z) * Mathf::Rad2Deg, std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg};
}

Autoplay::Aim Difference(Autoplay::Aim from, Autoplay::Aim to) {
    return {Mathf::DeltaAngle(from.yaw, to.yaw), to.pitch - from.pitch};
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

// On the screen of the camera the player looks through: in front of it and inside its picture.
bool OnScreen(Vector3 point) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 v = camera->WorldToViewportPoint(point);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

std::optional<AutoplayPlayer> AutoplayPlayerFromName(std::string_view name) {
    if (name == "perfect") return AutoplayPlayer::perfect;
    if (name == "human") return AutoplayPlayer::human;
    return std::nullopt;
}

std::string_view AutoplayPlayerName(AutoplayPlayer player) {
    return player == AutoplayPlayer::human ? "human" : "perfect";
}

Autoplay::Autoplay(AutoplayPlayer player, std::uint64_t seed) : hand(seed), player_(player) {}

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
    std::vector<Target> before = std::move(targets_);
    const Collider* chosenCollider = chosen_ ? chosen_->collider.get() : nullptr;
    targets_.clear();
    chosen_ = nullptr;
    pursued_ = nullptr;
    for (auto& copy : pool->pooledObjectList)
        if (copy) AddTargets(*copy);
    if (player_ != AutoplayPlayer::human) return;
    // The pool grew; what the human had seen and was aiming at is still where it was.
    for (Target& target : targets_)
        for (const Target& old : before)
            if (old.collider.get() == target.collider.get()) {
                target.inSightSeconds = old.inSightSeconds;
                target.outOfSightSeconds = old.outOfSightSeconds;
                if (chosenCollider && chosenCollider == target.collider.get()) chosen_ = &target;
            }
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

Vector3 Autoplay::AimPoint(const Target& target) {
    return target.collider->transform().TransformPoint(target.collider->center);
}

Vector3 Autoplay::Idle() const { return OnTheTerrace() ? kTerraceCentre : kArenaCentre; }

Autoplay::Target* Autoplay::NearestVisible(const Transform& eye) {
    Target* best = nullptr;
    float bestDistance = 0;
    const Vector3 from = eye.position();
    for (Target& target : targets_) {
        if (!Visible(target)) continue;
        const float d = (target.collider->transform().position() - from).sqrMagnitude();
        if (!best || d < bestDistance) best = &target, bestDistance = d;
    }
    return best;
}

// The heading toward a world point, in the frame of the eye's parent (the frame the controls
// turn in).
Autoplay::Aim Autoplay::Toward(const Transform& eye, Vector3 point) const {
    const Quaternion parent = eye.parent() ? eye.parent()->rotation() : Quaternion::identity();
    return AimOf(Quaternion::Inverse(parent) * (point - eye.position()));
}

Autoplay::Aim Autoplay::Wanted(const Transform& eye) {
    if (!chosen_ || !Visible(*chosen_) || ++framesSinceLook_ >= framesBetweenLooks) {
        chosen_ = NearestVisible(eye);
        framesSinceLook_ = 0;
    }
    return Toward(eye, chosen_ ? AimPoint(*chosen_) : Idle());
}

Autoplay::Aim Autoplay::PerfectStep(const Transform& eye, float frameSeconds) {
    const Aim now = AimOf(eye.localRotation() * Vector3::forward());
    Aim step = Difference(now, Wanted(eye));
    const float length = std::sqrt(step.yaw * step.yaw + step.pitch * step.pitch);
    const float limit = maxTurnRate * frameSeconds;
    if (length > limit) step = {step.yaw * limit / length, step.pitch * limit / length};
    return step;
}

// What the human has in sight, and for how long without a break.
void Autoplay::LookAround(float frameSeconds) {
    for (Target& target : targets_) {
        if (Visible(target) && OnScreen(AimPoint(target))) {
            target.inSightSeconds += frameSeconds;
            target.outOfSightSeconds = 0;
        } else {
            target.inSightSeconds = 0;
            target.outOfSightSeconds += frameSeconds;
        }
        target.ignoredSeconds = std::fmax(0, target.ignoredSeconds - frameSeconds);
    }
}

// The enemy aimed at is dropped when it is gone, out of sight too long, or no hit has landed
// on anything for a while (it is too small or too quick to hit).
void Autoplay::KeepOrDrop(float frameSeconds) {
    const int score = GameController::instance->score;
    sinceHitSeconds_ = score != scoreSeen_ ? 0 : sinceHitSeconds_ + frameSeconds;
    scoreSeen_ = score;
    if (!chosen_) return;
    const bool hopeless = sinceHitSeconds_ > patienceSeconds;
    if (Visible(*chosen_) && chosen_->outOfSightSeconds <= memorySeconds && !hopeless) return;
    if (hopeless) chosen_->ignoredSeconds = patienceSeconds;
    chosen_ = nullptr;
    sinceHitSeconds_ = 0;
    pauseSeconds_ = switchSeconds;  // it sees the enemy go, then looks for the next
}

// Of the enemies noticed, the one a person goes for: near the cross and near the player (a
// close enemy looks big and threatening; a far one is a speck, hard to hit and no danger yet).
Autoplay::Target* Autoplay::ChooseNoticed(const Transform& eye) {
    Target* best = nullptr;
    float bestCost = 0;
    for (Target& target : targets_) {
        if (target.inSightSeconds < reactionSeconds || target.ignoredSeconds > 0) continue;
        const Vector3 to = AimPoint(target) - eye.position();
        const float cost = Vector3::Angle(eye.forward(), to) + to.magnitude() * kDegreesPerUnitAway;
        if (!best || cost < bestCost) best = &target, bestCost = cost;
    }
    return best;
}

Autoplay::Aim Autoplay::Scan(const Transform& eye) const {
    Aim centre = Toward(eye, Idle());
    centre.yaw += kScanDegrees * std::sin(2 * Mathf::PI * scanSeconds_ / kScanPeriodSeconds);
    return centre;
}

Autoplay::Aim Autoplay::HumanStep(const Transform& eye, float frameSeconds) {
    LookAround(frameSeconds);
    KeepOrDrop(frameSeconds);
    if (!chosen_ && (pauseSeconds_ -= frameSeconds) <= 0) {
        chosen_ = ChooseNoticed(eye);
        sinceHitSeconds_ = 0;  // its patience starts with the new enemy
    }
    const Aim now = AimOf(eye.localRotation() * Vector3::forward());
    if (chosen_) {
        scanSeconds_ = 0;
        const Aim want = Toward(eye, AimPoint(*chosen_));
        Aim rate{};
        if (pursued_ == chosen_ && frameSeconds > 0) {
            const Aim moved = Difference(pursuedAim_, want);
            rate = {moved.yaw / frameSeconds, moved.pitch / frameSeconds};
        }
        pursued_ = chosen_;
        pursuedAim_ = want;
        return hand.Step(Difference(now, want), rate, frameSeconds);
    }
    pursued_ = nullptr;
    if (pauseSeconds_ > 0) return hand.Step({}, {}, frameSeconds);  // the hand comes to a stop
    scanSeconds_ += frameSeconds;
    return hand.Step(Difference(now, Scan(eye)), {}, frameSeconds);
}

void Autoplay::BeforeFrame(float frameSeconds) {
    RefreshTargets();
    Transform* eye = Eye();
    if (!eye || !ControlsChosen()) return;
    const Aim step = player_ == AutoplayPlayer::human ? HumanStep(*eye, frameSeconds) : PerfectStep(*eye, frameSeconds);
    if (HeadTracked()) Turn(step);
    else Drag(step);
}

// Head-tracked views: the head turns; the game reads the orientation from the head tracker.
void Autoplay::Turn(Aim step) {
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
void Autoplay::Drag(Aim step) {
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
