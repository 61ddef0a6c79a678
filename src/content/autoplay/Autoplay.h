// Autoplay: a player that looks at the game and moves its finger or its head, nothing more.
// Before each frame it picks an enemy to shoot (a flying robot, a terrace enemy or a part of a
// snake) and turns the view toward it through the game's own input path: touch drags on the
// touch field in the normal view, the head orientation in the head-tracked views. The weapon
// fires on its own at whatever the view rests on.
//
// Two players: `perfect` knows where every enemy is, takes the nearest and turns straight to it
// at a bounded rate; `human` sees only what is on the screen, notices an enemy a reaction time
// after it comes into sight, goes for the one nearest the cross, turns with a hand that
// overshoots and corrects (HumanHand), and looks round for enemies when none is in sight.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "content/autoplay/HumanHand.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Ref.h"

class Damageable;
namespace platform {
class Collider;
class GameObject;
class Renderer;
class Transform;
}  // namespace platform

namespace zentara {

enum class AutoplayPlayer { perfect, human };

/// "perfect" or "human"; nothing for any other name.
std::optional<AutoplayPlayer> AutoplayPlayerFromName(std::string_view name);
std::string_view AutoplayPlayerName(AutoplayPlayer player);

class Autoplay {
public:
    using Aim = AimAngles;

    explicit Autoplay(AutoplayPlayer player = AutoplayPlayer::perfect, std::uint64_t seed = 0);

    /// Fastest turn of the perfect player's view, degrees per second (a quick but human flick).
    float maxTurnRate = 150.0f;
    /// Degrees of view turned per pixel of drag: the normal view's sensitivity, learnt by playing.
    float dragDegreesPerPixel = 0.2f;
    /// Frames between two looks round for the nearest enemy (the perfect player); the one
    /// chosen is followed every frame, and a new one is chosen at once when it is gone.
    int framesBetweenLooks = 5;
    /// The human player: how long an enemy must be in sight before it is noticed, and the
    /// pause after the one aimed at is gone before the next is chosen (seconds).
    float reactionSeconds = 0.3f;
    float switchSeconds = 0.25f;
    /// How long the human keeps after an enemy that left the screen (it knows where it went).
    float memorySeconds = 1.0f;
    /// How long the human tries for an enemy without seeing a hit land (the score going up)
    /// before it turns to another one, and leaves that one alone for as long again.
    float patienceSeconds = 3.0f;
    HumanHand hand;

    AutoplayPlayer player() const { return player_; }

    /// Feeds the input of the coming frame, `frameSeconds` long.
    void BeforeFrame(float frameSeconds);

private:
    /// One collider the bullets can hurt something through, and the model that shows it.
    struct Target {
        platform::Ref<Damageable> health;
        platform::Ref<platform::Collider> collider;
        platform::Ref<platform::Renderer> model;
        float inSightSeconds = 0;   // on the screen without a break, so far
        float outOfSightSeconds = 0;
        float ignoredSeconds = 0;  // given up on for now
    };
    void RefreshTargets();
    void AddTargets(platform::GameObject& copy);
    static bool Visible(const Target& target);
    static platform::Vector3 AimPoint(const Target& target);
    Target* NearestVisible(const platform::Transform& eye);
    Aim Wanted(const platform::Transform& eye);
    Aim Toward(const platform::Transform& eye, platform::Vector3 point) const;
    platform::Vector3 Idle() const;
    Aim PerfectStep(const platform::Transform& eye, float frameSeconds);
    Aim HumanStep(const platform::Transform& eye, float frameSeconds);
    void LookAround(float frameSeconds);
    void KeepOrDrop(float frameSeconds);
    Target* ChooseNoticed(const platform::Transform& eye);
    Aim Scan(const platform::Transform& eye) const;
    void Drag(Aim step);
    void Turn(Aim step);

    AutoplayPlayer player_;
    std::vector<Target> targets_;
    Target* chosen_ = nullptr;  // into targets_
    int framesSinceLook_ = 0;
    float pauseSeconds_ = 0;  // the human's pause before choosing again
    float scanSeconds_ = 0;   // how long the human has been looking round
    int scoreSeen_ = 0;
    const Target* pursued_ = nullptr;  // the aim point of the last frame was this one's...
    Aim pursuedAim_{};                 // ...at this heading
    float sinceHitSeconds_ = 0;
    std::size_t poolSizeSeen_ = 0;
    int finger_ = -1;
    platform::Vector2 fingerAt_{};
    bool liftedLastFrame_ = false;
    platform::Quaternion head_{};
    bool headFed_ = false;
};

}  // namespace zentara
