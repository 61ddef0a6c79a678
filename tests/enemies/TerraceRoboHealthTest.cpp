// The terrace enemies' health: the damage rule, destruction at once, the explosion's size by kind
// and view, the report to the terrace spawner, and the bullets' "TerraceBot" row reaching it.
#include <gtest/gtest.h>

#include "enemies/ArenaFixture.h"
#include "enemies/TerraceRoboHealth.h"
#include "gameplay/PlayerBullet.h"
#include "persistence/XRSaveManager.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace zentara::test {
namespace {

// Builds terrace enemies on demand instead of one in SetUp, since the tests need different kinds,
// sizes and places.
class TerraceRoboHealthTest : public ArenaTest {
protected:
    void SetUp() override {
        controller->scoreText = Make("Score")->AddComponent<Text>();
        pool->pooledObjectTemplates.push_back({ObjectTemplate{"HitParticles", [](GameObject&) {}}, 1, true});
    }
    // Makes an active enemy with full default health. The tag and the layer matter only to the
    // bullet test: the tag leads a bullet's hit to this health component, and the layer stops the
    // bullet.
    TerraceRoboHealth* MakeBot(int roboIndex, bool isMech, Vector3 at = {0, 0, -60}) {
        // roboIndex and isMech are set before the scope closes, so the component starts with its
        // final values.
        BuildScope scope;
        GameObject* go = Make("TerraceBot");
        go->tag = "TerraceBot";
        go->SetLayer("Vortan");
        go->transform().SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 3;
        auto* health = go->AddComponent<TerraceRoboHealth>();
        health->roboIndex = roboIndex;
        health->isMech = isMech;
        return health;
    }
    GameObject* Explosion() const {
        // Only active copies count. A copy that has gone back to the pool keeps its name and would
        // otherwise be taken for a new explosion.
        for (auto& copy : pool->pooledObjectList)
            if (copy && copy->name == "SmallExplosionEffect(Clone)" && copy->activeSelf()) return copy.get();
        return nullptr;
    }
};

TEST_F(TerraceRoboHealthTest, TheDefaultTenSurvivesNineAndAHalfAndTheNextHalfDestroys) {
    TerraceRoboHealth* bot = MakeBot(0, false);
    EXPECT_FLOAT_EQ(bot->currentHealth, 10);
    // 10 - 9.5 leaves 0.5, and the next hit of 0.5 brings it to exactly 0, which already destroys.
    // These values have no rounding error in a float.
    bot->OnHit(9.5f);
    EXPECT_TRUE(bot->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bot->currentHealth, 0.5f);
    EXPECT_EQ(terrace->totalRobosDestroyed, 0);
    bot->OnHit(0.5f);
    EXPECT_FALSE(bot->gameObject().activeSelf());
    EXPECT_EQ(terrace->destroyedCount[0], 1);
    bot->gameObject().SetActive(true);  // from the pool again: full health
    EXPECT_FLOAT_EQ(bot->currentHealth, 10);
}

TEST_F(TerraceRoboHealthTest, DestroyBotAtFullHealthCountsAKillOfItsKindAndLeavesAnExplosion) {
    TerraceRoboHealth* bot = MakeBot(3, false, {15, 20, -90});
    // No hit comes first: the kill is reported and the explosion left although the health is still
    // 10.
    bot->DestroyBot();
    EXPECT_FALSE(bot->gameObject().activeSelf());
    // The whole list is compared, so a kill counted under another kind as well would fail.
    EXPECT_EQ(terrace->destroyedCount, (std::vector<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(terrace->totalRobosDestroyed, 1);
    EXPECT_EQ(terrace->objectivesTexts->text, "ROBOS 1/100");
    GameObject* explosion = Explosion();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform().position(), (Vector3{15, 20, -90}));
    EXPECT_EQ(explosion->transform().rotation(), Quaternion::identity());
    RunSeconds(1.5);
    EXPECT_EQ(Explosion(), nullptr);  // back in the pool after 1.5 s
}

TEST_F(TerraceRoboHealthTest, AMechExplodesFourTimesLargerAndThePassthroughViewDoublesBoth) {
    struct Case {
        bool isMech, ar;
        // The base of 10 is multiplied by 4 for a mech and by 2 for the passthrough view, so both
        // together give 10 * 4 * 2 = 80.
        float scale;
    } cases[] = {{false, false, 10}, {true, false, 40}, {false, true, 20}, {true, true, 80}};
    for (const Case& c : cases) {
        // Set before the enemy dies, because the explosion gets its size at that moment.
        Quorin::XR::SaveManager::Instance->state.arModeOn = c.ar;
        MakeBot(c.isMech ? 1 : 0, c.isMech)->DestroyBot();
        GameObject* explosion = Explosion();
        ASSERT_NE(explosion, nullptr);
        EXPECT_EQ(explosion->transform().localScale(), (Vector3{c.scale, c.scale, c.scale})) << c.isMech << c.ar;
        // No frames run in this loop, so the explosion would still be showing in the next case and
        // Explosion() could return it with the old scale.
        explosion->SetActive(false);
    }
}

TEST_F(TerraceRoboHealthTest, ABulletIntoATerraceBotScoresEveryHitAndStopsOnTheVortanLayer) {
    TerraceRoboHealth* bot = MakeBot(2, false, {0, 0, 30});
    bot->scorePoints = 4;
    bot->maxHealth = 15;
    // The new maximum of 15 reaches currentHealth only through an activation; without this the
    // enemy would still have 10 and the first bullet would destroy it.
    bot->gameObject().SetActive(false);
    bot->gameObject().SetActive(true);
    // The template leaves damage at its default; each shot sets its own 10 after it is created.
    ObjectTemplate bulletTemplate{"ShooterBulletArena", [](GameObject& root) {
        auto* trigger = root.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        root.AddComponent<PlayerBullet>()->speed = 200;
    }};
    // The first bullet takes the health from 15 to 5 and the second to -5. Each must be gone
    // before the next is fired, so the hits land one at a time.
    for (int shot = 0; shot < 2; ++shot) {
        GameObject* bullet = Instantiate(bulletTemplate);
        bullet->GetComponent<PlayerBullet>()->damage = 10;
        RunUntil([&] { return !bullet->activeSelf(); }, 50);
        EXPECT_FALSE(bullet->activeSelf());  // stopped on the enemy layer
    }
    // Two hits at 4 points each: the one that destroys the enemy scores like the one before it.
    EXPECT_EQ(controller->score, 8);
    EXPECT_FALSE(bot->gameObject().activeSelf());
    // Two hits but a single kill, counted under the enemy's own roboIndex of 2.
    EXPECT_EQ(terrace->destroyedCount[2], 1);
}

}  // namespace
}  // namespace zentara::test
