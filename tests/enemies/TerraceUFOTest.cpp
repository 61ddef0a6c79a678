// The flying saucer: the 8.8-second cycle of hiding, flickering in at a random point of its box,
// three arcs a second apart and flickering out; arcs that do nothing once the game is over; and
// the slow turn toward the player, hidden or not.
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "enemies/TerraceUFO.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

using namespace platform;

namespace zentara::test {
namespace {

class TerraceUFOTest : public ArenaTest {
protected:
    void SetUp() override {
        player->SetPosition({0, 0, 0});
        BuildScope scope;
        GameObject* go = Make("Saucer");
        ufo = go->AddComponent<TerraceUFO>();
        ufo->model = Make("Model", &go->transform());
        ufo->audioSource = go->AddComponent<AudioSource>();
        ufo->audioSource->playOnAwake = false;
        ufo->audioClips = {AudioClip::Tone("teleport", 900, 0.1f), AudioClip::Tone("zap", 300, 0.1f)};
        attack = go->AddComponent<RoboAttack>();
        attack->damageAmount = 7;
        attack->shootEnd = Make("ShootEnd", &go->transform());
        attack->lineRenderer = Make("Arc", &go->transform())->AddComponent<LineRenderer>();
        attack->lineRenderer->SetPositionCount(2);
        attack->lineRenderer->SetEnabled(false);
    }
    /// The saucer's model shown (true) or hidden, frame by frame, for `seconds`.
    std::vector<bool> Watch(double seconds, std::vector<float>* health = nullptr) {
        std::vector<bool> shown;
        for (int i = 0; i < FramesFor(static_cast<float>(seconds)); ++i) {
            Frames(1);
            shown.push_back(ufo->model->activeSelf());
            if (health) health->push_back(PlayerHealthLeft());
        }
        return shown;
    }
    TerraceUFO* ufo = nullptr;
    RoboAttack* attack = nullptr;
};

// Frame indices (from 1) at which the shown state changes.
std::vector<int> Changes(const std::vector<bool>& shown) {
    std::vector<int> at;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (shown[i] != shown[i - 1]) at.push_back(static_cast<int>(i) + 1);
    return at;
}

TEST_F(TerraceUFOTest, ItShowsUpTwoSecondsInFlickersAndArcsFromFourPointFourSecondsThreeTimes) {
    std::vector<float> health;
    const std::vector<bool> shown = Watch(8.8 + 2.05, &health);
    // Shown at 2 s, then hide, show, hide, show a tenth of a second apart; hidden at 8.4 s, then
    // show, hide, show, hide; the next cycle shows again at 10.8 s.
    std::vector<int> want;
    for (float at : {2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 8.4f, 8.5f, 8.6f, 8.7f, 8.8f, 10.8f}) want.push_back(WaitFrames(at));
    const std::vector<int> got = Changes(shown);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1) << i;
    // Damage lands at 4.4, 5.4 and 6.4 s.
    std::vector<int> hits;
    for (std::size_t i = 1; i < health.size(); ++i)
        if (health[i] < health[i - 1]) hits.push_back(static_cast<int>(i) + 1);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0], WaitFrames(4.4f), 1);
    EXPECT_NEAR(hits[1], WaitFrames(5.4f), 1);
    EXPECT_NEAR(hits[2], WaitFrames(6.4f), 1);
    EXPECT_FLOAT_EQ(health.back(), health.front() - 21);
}

TEST_F(TerraceUFOTest, EachPlaceIsARandomPointOfItsBoxAndItsAttacksDoNothingOnceTheGameIsOver) {
    ufo->minX = -50, ufo->maxX = 50, ufo->minY = 10, ufo->maxY = 20, ufo->minZ = -100, ufo->maxZ = -130;
    controller->gameWinOver = true;
    const float before = PlayerHealthLeft();
    std::vector<Vector3> places;
    for (int cycle = 0; cycle < 4; ++cycle) {
        Watch(8.8);
        places.push_back(ufo->transform().position());
    }
    EXPECT_FLOAT_EQ(PlayerHealthLeft(), before);
    EXPECT_FALSE(attack->lineRenderer->enabled());
    for (const Vector3& p : places) {
        EXPECT_GE(p.x, -50);
        EXPECT_LE(p.x, 50);
        EXPECT_GE(p.y, 10);
        EXPECT_LE(p.y, 20);
        EXPECT_GE(p.z, -130);
        EXPECT_LE(p.z, -100);
    }
    EXPECT_NE(places[0], places[1]);
}

TEST_F(TerraceUFOTest, ItTurnsTowardThePlayerAFractionOfTheWayEachFrameEvenWhileHidden) {
    ufo->transform().SetPosition({100, 0, 0});
    ufo->transform().SetRotation(Quaternion::identity());  // facing +z; the player is at -x
    const Quaternion look = Quaternion::LookRotation(Vector3{-100, 0, 0});
    const float start = Quaternion::Angle(ufo->transform().rotation(), look);
    Frames(1);
    EXPECT_FALSE(ufo->model->activeSelf());
    const float dt = static_cast<float>(app.frameTime());
    EXPECT_NEAR(Quaternion::Angle(ufo->transform().rotation(), look), start * (1 - dt * 0.5f), 0.05f);
    Watch(1.5);
    EXPECT_LT(Quaternion::Angle(ufo->transform().rotation(), look), start * 0.6f);
}

}  // namespace
}  // namespace zentara::test
