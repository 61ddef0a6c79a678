// The mine bot: half a second of fall, the wake, the straight walk at the point below the player,
// the blast within 30 units (which counts as a kill), idling once the game is over, and sleeping
// again in the pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/ArenaFixture.h"
#include "enemies/MineBot.h"
#include "enemies/TerraceRoboHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

using namespace platform;

namespace zentara::test {
namespace {

// Holds one mine, built inactive in SetUp and started by Spawn, with the player at the origin.
class MineBotTest : public ArenaTest {
protected:
    void SetUp() override {
        player->SetPosition({0, 0, 0});
        BuildScope scope;
        GameObject* go = Make("MineBot");
        go->SetActive(false);
        health = go->AddComponent<TerraceRoboHealth>();
        // Picks the slot of terrace->destroyedCount that the kill checks below read.
        health->roboIndex = 0;
        mine = go->AddComponent<MineBot>();
        mine->anim = go->AddComponent<Animator>();
        mine->mainGo = Make("Body", &go->transform());
        mine->audioSource = go->AddComponent<AudioSource>();
        mine->audioSource->playOnAwake = false;
        // The order matters: the tests recognise the landing by clip 0 and the wake by clip 1.
        mine->audioClips = {AudioClip::Tone("land", 300, 0.1f), AudioClip::Tone("wake", 600, 0.1f)};
        mine->damage = 25;
    }
    void Spawn(float x, float z) {
        // As with a pooled robot, activation comes first and the spot afterwards, so the mine has
        // to read its coordinates later than its activation hook.
        mine->gameObject().SetActive(true);
        mine->x = x;
        mine->z = z;
        mine->yStart = 50;
        mine->player = player;
    }
    // Counts over the animator's recorded history, so repeated triggers add up rather than showing
    // the current state.
    int Triggered(const std::string& name) const {
        const auto& history = mine->anim->triggerHistory();
        return static_cast<int>(std::count(history.begin(), history.end(), name));
    }
    // Height is left out, and the distance is taken from the origin, so it equals the distance to
    // the player only while the player stays there.
    float HorizontalDistance() const {
        const Vector3 p = mine->transform().position();
        return std::sqrt(p.x * p.x + p.z * p.z);
    }
    MineBot* mine = nullptr;
    // Hides the base class's `health`. PlayerHealthLeft() still reads the player's, because it is
    // compiled against the base member.
    TerraceRoboHealth* health = nullptr;
};

TEST_F(MineBotTest, ItFallsForHalfASecondFacesThePlayerAndWakesHalfASecondAfterLanding) {
    Spawn(30, -80);
    Frames(WaitFrames(0.1f));
    EXPECT_TRUE(mine->mainGo->activeSelf());
    int fall = 0;
    while (mine->audioSource->clip != mine->audioClips[0] && fall < 100) Frames(1), ++fall;  // the landing sound
    // The count starts after the 0.1 second wait, so it covers the fall alone, with a frame of
    // slack either way.
    EXPECT_GE(fall, FramesFor(0.5f) - 1);
    EXPECT_LE(fall, FramesFor(0.5f) + 1);
    EXPECT_EQ(mine->transform().localPosition(), (Vector3{30, -24, -80}));
    EXPECT_FALSE(mine->move);
    const Vector3 facing = mine->transform().forward();
    EXPECT_NEAR(facing.y, 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(facing, (Vector3{-30, 0, 80}).normalized()), 0.999f);
    Frames(WaitFrames(0.5f));
    EXPECT_TRUE(mine->move);
    EXPECT_EQ(Triggered("Awake"), 1);
    EXPECT_EQ(mine->audioSource->clip, mine->audioClips[1]);
}

TEST_F(MineBotTest, ItBlowsUpEighteenUnitsAwayOverTheGroundDealingItsDamageAndCountingAsAKill) {
    Spawn(0, -40);
    RunUntil([&] { return mine->move; }, 100);
    const float before = PlayerHealthLeft();
    float lastDistance = HorizontalDistance();
    // The distance is read before the frame is stepped, so at the end it tells where the mine
    // stood just before the blast. The limit of 10 ends the loop if the mine walks past its reach
    // without exploding.
    while (mine->gameObject().activeSelf() && lastDistance > 10) {
        lastDistance = HorizontalDistance();
        Frames(1);
    }
    EXPECT_FALSE(mine->gameObject().activeSelf());
    // 30 in a straight line from 24 above: 18 over the ground, give or take a frame's walk.
    EXPECT_NEAR(lastDistance, 18, mine->speed * static_cast<float>(app.frameTime()) + 0.01f);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before - 25);
    // Exactly one: blowing up must not be booked twice.
    EXPECT_EQ(terrace->destroyedCount[0], 1);
    EXPECT_EQ(Triggered("Idle"), 1);  // back in the pool asleep
    EXPECT_FALSE(mine->move);
}

TEST_F(MineBotTest, AMineThatLandsWithinReachBlowsUpInTheFirstFrameAfterItWakes) {
    // Over the ground this is about 11.2 from the player, and with the 24 of height about 26.5 in
    // a straight line, already inside the 30 of the blast.
    Spawn(5, -10);
    RunUntil([&] { return mine->move; }, 100);
    // Waking and exploding are separate frames: the mine is still there in the frame that sets
    // move.
    EXPECT_TRUE(mine->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(mine->gameObject().activeSelf());
    EXPECT_EQ(terrace->destroyedCount[0], 1);
}

TEST_F(MineBotTest, OnceTheGameIsOverWalkingMinesStandIdleAndNoneBlowsUp) {
    Spawn(0, -40);
    RunUntil([&] { return mine->move; }, 100);
    controller->gameWinOver = true;
    const Vector3 at = mine->transform().position();
    const float before = PlayerHealthLeft();
    // Every frame while the game stays over sets Idle again: a marker trigger (which takes no
    // transition) set between two frames is followed by an Idle each time.
    int framesWithIdle = 0;
    for (int frame = 0; frame < FramesFor(5.0f); ++frame) {
        mine->anim->SetTrigger("Marker");
        Frames(1);
        const auto& history = mine->anim->triggerHistory();
        if (history.size() >= 2 && history.back() == "Idle" && history[history.size() - 2] == "Marker") ++framesWithIdle;
    }
    EXPECT_TRUE(mine->gameObject().activeSelf());
    EXPECT_EQ(mine->transform().position(), at);
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before);
    EXPECT_EQ(framesWithIdle, FramesFor(5.0f));
}

TEST_F(MineBotTest, AMineShotDeadDealsNoDamage) {
    Spawn(0, -40);
    RunUntil([&] { return mine->move; }, 100);
    const float before = PlayerHealthLeft();
    // Far more than the mine's health, so one hit kills. The kill is booked once, as for a blast,
    // but the player's health must stay as it was.
    health->OnHit(1e6f);
    EXPECT_FALSE(mine->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before);
    EXPECT_EQ(terrace->destroyedCount[0], 1);
}

}  // namespace
}  // namespace zentara::test
