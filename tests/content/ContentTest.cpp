/*
 * Checks the content the game is put together from: meshes, the table of robot kinds, the robot,
 * bullet and portal templates, the flags and the sounds. The table and flag tests read the shared
 * lists and hold their entries against each other, since a kind or a flag is known by its index.
 * The template tests run in a fixture with save stores and a controller, make a copy and look at
 * how its components are linked; the portal test also lets engine time pass. The sound tests work
 * on the samples themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <set>

#include "content/Clips.h"
#include "content/Flags.h"
#include "content/MeshKit.h"
#include "content/RobotKinds.h"
#include "content/Templates.h"
#include "enemies/RoboAttack.h"
#include "enemies/RoboHealth.h"
#include "enemies/RoboMovement.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerBullet.h"
#include "gameplay/Spawner.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace zentara::test {
namespace {

// The templates need what a game scene gives every robot and portal: the save stores and a
// controller with the player (its own set-up off).
class TemplateTest : public EngineTest {
protected:
    // The store is opened before the managers are added, because a manager reads its record from
    // it as it comes up.
    TemplateTest() {
        PlayerPrefs::Open(dir.path());
        Make("SaveManager")->AddComponent<SaveManager>();
        Make("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        controller = MakeWith<GameController>("GameController");
        // Switched off before any frame runs, so the values a test sets on the controller are not
        // overwritten by its start.
        controller->SetEnabled(false);
        controller->player = &Make("Player")->transform();
    }
    ~TemplateTest() override { PlayerPrefs::Close(); }

    zentara::testing::TempDir dir;
    GameController* controller = nullptr;
};

TEST(MeshKit, CoarseSpheresAndToriKeepTheirShapeWithAFractionOfTheFaces) {
    using P = PrimitiveType;
    struct Case {
        P type;
        float radius;  // of every point from the centre (the sphere), or from the tube's ring (the torus)
    } cases[] = {{P::Sphere, 0.5f}, {P::Torus, 0.15f}};
    for (const Case& c : cases) {
        const auto fine = CombineParts("fine", {{c.type}});
        // The trailing true asks for the coarse form; everything else matches the fine mesh, so
        // the two differ in detail alone.
        const auto coarse = CombineParts("coarse", {{c.type, {}, {}, {1, 1, 1}, true}});
        // The coarse mesh must have less than a quarter of the faces: against 800 fine triangles,
        // 199 pass and 200 fail.
        EXPECT_LT(coarse->triangleCount() * 4, fine->triangleCount());
        for (std::size_t i = 0; i < coarse->vertices.size(); ++i) {
            Vector3 v = coarse->vertices[i];
            // Takes off the nearest point of the torus's ring, which has radius 0.5 in the xz
            // plane, and leaves the offset from the middle of the tube. The outermost point (0.65,
            // 0, 0) loses (0.5, 0, 0) and keeps a length of 0.15; the top point (0.5, 0.15, 0)
            // keeps 0.15 as well.
            if (c.type == P::Torus) v = v - Vector3{v.x, 0, v.z}.normalized() * 0.5f;
            EXPECT_NEAR(v.magnitude(), c.radius, 1e-4f);
            EXPECT_NEAR(coarse->normals[i].magnitude(), 1, 1e-4f);
        }
        // Every face points away from the inside.
        for (std::size_t t = 0; t < coarse->triangles.size(); t += 3) {
            const Vector3 a = coarse->vertices[coarse->triangles[t]], b = coarse->vertices[coarse->triangles[t + 1]],
                          d = coarse->vertices[coarse->triangles[t + 2]];
            // The cross product points to the side from which the corners run in drawing order,
            // and the vertex normals point outwards. A positive dot product means the two agree. A
            // face wound the wrong way gives a negative one, and a face without area gives zero,
            // so both fail.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            const Vector3 n = coarse->normals[coarse->triangles[t]] + coarse->normals[coarse->triangles[t + 1]] +
                              coarse->normals[coarse->triangles[t + 2]];
            EXPECT_GT(Vector3::Dot(face, n), 0);
        }
    }
}

TEST(RobotKinds, SevenKindsThatJoinAsTheEvenLevelsRise) {
    const auto& kinds = RobotKinds();
    ASSERT_EQ(kinds.size(), 7u);
    const std::vector<std::string> names = RobotNames();
    // A set drops repeats, so seven entries mean seven different names. The spawner picks from
    // this list of names, where two alike could not be told apart.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u);
    const auto& at = RoboSpawnAt();
    ASSERT_EQ(at.size(), 7u);
    // The first kind has to be there from level 1. As 1 is odd, the loop for the even levels
    // begins with the second kind.
    EXPECT_EQ(at[0], 1);
    for (std::size_t k = 1; k < at.size(); ++k) {
        // Strictly rising levels mean that no two kinds join at once.
        EXPECT_GT(at[k], at[k - 1]);
        EXPECT_EQ(at[k] % 2, 0) << "kind " << k << " should join on an arena level";
    }
}

TEST(RobotKinds, EachKindLooksAndFliesItsOwnWaySomeHideAndKindThreeIsTheBoss) {
    const auto& kinds = RobotKinds();
    int hiders = 0;
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        hiders += kinds[a].flight.canHide;
        // The boss is left out of its own comparison, which it could never pass. A kind with 100
        // health needs a boss with more than 150.
        if (a != 3) {
            EXPECT_GT(kinds[3].maxHealth, 1.5f * kinds[a].maxHealth) << kinds[a].name;
            EXPECT_GT(kinds[3].colliderRadius, kinds[a].colliderRadius) << kinds[a].name;
        }
        // Starting at a + 1 compares each pair once and no kind with itself: 21 pairs for seven
        // kinds.
        for (std::size_t b = a + 1; b < kinds.size(); ++b) {
            const RobotKind &x = kinds[a], &y = kinds[b];
            EXPECT_FALSE(x.color == y.color) << x.name << " and " << y.name << " share a colour";
            // Exact comparison is meant here: these are figures from a table, and one that differs
            // is enough to tell two flights apart.
            const bool sameFlight = x.flight.flyspeed == y.flight.flyspeed && x.flight.turnSpeed == y.flight.turnSpeed &&
                                    x.flight.attackDist == y.flight.attackDist && x.flight.canHide == y.flight.canHide;
            EXPECT_FALSE(sameFlight) << x.name << " and " << y.name << " fly alike";
        }
    }
    EXPECT_GE(hiders, 2);
}

TEST_F(TemplateTest, RobotTemplatesCarryEverythingTheirComponentsNeed) {
    const auto& kinds = RobotKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const RobotKind& kind = kinds[k];
        // The index given here must come back as roboNumber, which ties a robot in play to its row
        // in the table.
        GameObject* robot = Instantiate(Templates::Robot(kind, static_cast<int>(k)));
        SCOPED_TRACE(kind.name);
        // Instantiate adds "(Clone)" to the name, so this also shows that a copy is being looked
        // at and not the template.
        EXPECT_EQ(robot->name, kind.name + "(Clone)");
        EXPECT_EQ(robot->tag, "Vortan");
        EXPECT_EQ(robot->layer, LayerMask::NameToLayer("Vortan"));
        auto* health = robot->GetComponent<RoboHealth>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->roboNumber, static_cast<int>(k));
        EXPECT_FLOAT_EQ(health->currentHealth, kind.maxHealth);
        auto* move = robot->GetComponent<RoboMovement>();
        ASSERT_NE(move, nullptr);
        // Links between components must lead to parts of this same copy. One still pointing at the
        // template would let the robot act on the template's collider instead of its own.
        EXPECT_EQ(move->col.get(), robot->GetComponent<Collider>());
        EXPECT_FALSE(move->col->isTrigger);
        ASSERT_TRUE(move->meshRenderer);
        // The mover changes this material to warp the robot, so it has to be the one the renderer
        // draws with or nothing would show.
        EXPECT_EQ(move->mat, move->meshRenderer->sharedMaterial);
        EXPECT_EQ(move->canHide, kind.flight.canHide);
        if (move->canHide) {
            // Hiding switches off one renderer: it must be the whole visible robot.
            EXPECT_EQ(robot->GetComponentsInChildren<MeshRenderer>().size(), 1u);
        }
        // Only a kind with head parts has something to turn towards the player.
        EXPECT_EQ(move->lookAtPlayer, !kind.head.empty());
        auto* attack = robot->GetComponent<RoboAttack>();
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(move->roboAttack.get(), attack);
        EXPECT_FLOAT_EQ(attack->damageAmount, kind.damageAmount);
        ASSERT_TRUE(attack->shootEnd && attack->lineRenderer && attack->attackSound);
        // Two points, one for each end of the beam. The beam is off and the sound does not start
        // by itself, so a robot that has just appeared neither shows nor sounds an attack.
        EXPECT_EQ(attack->lineRenderer->positionCount(), 2);
        EXPECT_FALSE(attack->lineRenderer->enabled());
        EXPECT_FALSE(attack->attackSound->playOnAwake);
    }
}

// Seen small, a robot is drawn from its lighter mesh: fewer triangles (a quarter for the round
// parts), the same size.
TEST_F(TemplateTest, EveryRobotPartHasALighterStandInOfTheSameSize) {
    const auto& kinds = RobotKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        GameObject* robot = Instantiate(Templates::Robot(kinds[k], static_cast<int>(k)));
        int fullTriangles = 0, lighterTriangles = 0;
        for (MeshRenderer* renderer : robot->GetComponentsInChildren<MeshRenderer>()) {
            SCOPED_TRACE(renderer->mesh->name);
            ASSERT_TRUE(renderer->lighterMesh);
            EXPECT_LT(renderer->lighterMesh->triangleCount(), renderer->mesh->triangleCount());
            fullTriangles += renderer->mesh->triangleCount();
            lighterTriangles += renderer->lighterMesh->triangleCount();
            const MeshBounds full = renderer->mesh->bounds(), lighter = renderer->lighterMesh->bounds();
            // The allowed shift is 2 percent of the full mesh's size, so large and small parts are
            // judged alike. More than that could make the robot jump visibly when the meshes are
            // swapped.
            EXPECT_LT((full.center - lighter.center).magnitude(), 0.02f * full.extents.magnitude());
            EXPECT_LT((full.extents - lighter.extents).magnitude(), 0.02f * full.extents.magnitude());
        }
        // Over the whole robot the lighter meshes must stay under three quarters: 1000 full
        // triangles allow at most 749. Multiplying both sides avoids the rounding of an integer
        // division.
        EXPECT_LT(lighterTriangles * 4, fullTriangles * 3) << kinds[k].name;
    }
}

TEST_F(TemplateTest, CopiesOfAKindWarpOnTheirOwnMaterial) {
    GameObject* a = Instantiate(Templates::Robot(RobotKinds()[2], 2));
    GameObject* b = Instantiate(Templates::Robot(RobotKinds()[2], 2));
    // With one material between them, a warp on one robot would show on every other of its kind.
    // The mesh, in contrast, is the same object in both copies.
    EXPECT_NE(a->GetComponent<RoboMovement>()->mat, b->GetComponent<RoboMovement>()->mat);
    EXPECT_EQ(a->GetComponent<RoboMovement>()->meshRenderer->mesh, b->GetComponent<RoboMovement>()->meshRenderer->mesh);
}

TEST_F(TemplateTest, BulletFliesPastTheRobotsWithinItsLifeAndIsNotAimedAt) {
    GameObject* bullet = Instantiate(Templates::ShooterBulletArena());
    // Rays cast for aiming pass over this layer, so a bullet in flight is not taken for a target.
    EXPECT_EQ(bullet->layer, LayerMask::kIgnoreRaycast);
    auto* trigger = bullet->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    // A trigger reports what it touches without pushing it away.
    EXPECT_TRUE(trigger->isTrigger);
    // Speed times one second is the distance flown, which must reach 180 units; a speed of 170
    // would fail.
    EXPECT_GE(bullet->GetComponent<PlayerBullet>()->speed * 1.0f, 150 + 30);
}

TEST_F(TemplateTest, PortalAfterTheGameIsOverOpensAndClosesWithoutSendingRobots) {
    // Set before the portal exists, so its spawner finds the game over from its first frame on.
    controller->gameWinOver = true;
    GameObject* portal = Instantiate(Templates::Portal());
    auto* spawner = portal->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->startPts.size(), 5u);
    // Pairs of x and y in a set, so a repeated point would leave fewer than five. Depth is not
    // compared: two points that differ only in z count as one.
    std::set<std::pair<float, float>> points;
    for (auto& p : spawner->startPts) points.insert({p->localPosition().x, p->localPosition().y});
    EXPECT_EQ(points.size(), 5u);
    // The names and the levels are lists read side by side, entry k of both standing for the same
    // kind, so they must keep the same order.
    EXPECT_EQ(spawner->robos, RobotNames());
    EXPECT_EQ(spawner->roboSpawnAt, RoboSpawnAt());
    EXPECT_EQ(spawner->maxSpawnNumber, 5);
    ASSERT_TRUE(spawner->anim && spawner->transitionAudio && spawner->portalAudio);
    Transform* gate = portal->transform().Find("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->localScale(), Vector3(0, 0, 0));  // closed
    // The checks fall 2.1, 5.3 and 5.5 s after the portal's start. Each leaves a little time after
    // the step it waits for, so a frame more or less does not matter; a change to the portal's
    // timing has to be carried over here.
    RunSeconds(2.1);                                   // 1 s wait, then a 1 s opening
    EXPECT_TRUE(spawner->portalAudio->isPlaying());
    EXPECT_NEAR(gate->localScale().x, 1, 0.05f);
    RunSeconds(3.2);  // 2 s on, then the closing
    EXPECT_NEAR(gate->localScale().x, 0, 0.05f);
    RunSeconds(0.2);
    EXPECT_FALSE(portal->activeSelf());
    // Comparing the whole history shows that each trigger fired once and in this order.
    EXPECT_EQ(spawner->anim->triggerHistory(), (std::vector<std::string>{"PortalOpen", "PortalClose"}));
}

TEST(Flags, OneNamedPictureForEachLowerCaseTwoLetterCode) {
    const auto& codes = Flags::Codes();
    const auto& sprites = Flags::Sprites();
    ASSERT_GE(codes.size(), 240u);  // the whole ISO list
    // Codes and pictures are matched by position, so the loop may index both only once their
    // lengths agree.
    ASSERT_EQ(sprites.size(), codes.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        EXPECT_EQ(code.size(), 2u);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << code;
        // The second part of insert's answer is false when the code was already in the set.
        EXPECT_TRUE(seen.insert(code).second) << code << " twice";
        EXPECT_EQ(sprites[i]->name, code);
        ASSERT_TRUE(sprites[i]->texture);
        // A real picture from the shipped files, not the stand-in for a missing one.
        EXPECT_NE(sprites[i]->texture, Flags::UnknownFlag()->texture) << code;
        // A square picture fails too.
        EXPECT_GT(sprites[i]->texture->width(), sprites[i]->texture->height());
        // IndexOf must undo the position in Codes, since callers use its answer to index Sprites.
        EXPECT_EQ(Flags::IndexOf(code), static_cast<int>(i));
    }
    EXPECT_EQ(Flags::IndexOf("xx"), -1);
    EXPECT_EQ(Flags::IndexOf("DE"), -1);  // codes are lower case
}

// Stored profiles and the server keep flag indexes: the first entries never move.
TEST(Flags, IndexesAlreadyInUseKeepTheirCountry) {
    // A sample of places from 0 to 50. A code put in anywhere before "ee" would move it to 51 and
    // fail here, so new codes have to be added behind these.
    const std::pair<const char*, int> kept[] = {{"de", 0}, {"fr", 1}, {"gb", 4}, {"us", 5}, {"ch", 9},
                                               {"jp", 22}, {"br", 26}, {"ee", 50}};
    for (const auto& [code, index] : kept) EXPECT_EQ(Flags::IndexOf(code), index) << code;
}

TEST(Flags, PicturesShowTheirCountry) {
    const auto& de = *Flags::Sprites()[static_cast<std::size_t>(Flags::IndexOf("de"))]->texture;
    // Rows run bottom to top; the picture has a clear margin round the flag.
    const Color top = de.GetPixel(de.width() / 2, de.height() * 3 / 4);
    // Row 0 is the lowest, so in a picture 100 rows high this reads row 25, in the bottom band,
    // and the line above reads row 75, in the top one.
    const Color bottom = de.GetPixel(de.width() / 2, de.height() / 4);
    EXPECT_LT(top.r + top.g + top.b, 0.5f) << "black band";
    EXPECT_GT(bottom.r, 0.8f);
    EXPECT_GT(bottom.g, 0.6f);
    EXPECT_LT(bottom.b, 0.3f) << "gold band";
    EXPECT_LT(de.GetPixel(0, 0).a, 0.1f) << "margin";
    // Where no country is known: the flag of the Earth, blue, not a checkerboard.
    const auto& earth = *Flags::UnknownFlag()->texture;
    // A fifth of the way in at half height lies inside the margin but beside the emblem in the
    // middle, so it shows the plain field.
    const Color field = earth.GetPixel(earth.width() / 5, earth.height() / 2);
    EXPECT_GT(field.b, 0.5f);
    EXPECT_LT(field.r, 0.4f);
    EXPECT_EQ(Flags::Load("nowhere.png", "nowhere"), nullptr);
}

TEST(Clips, EverySoundHasSamplesInRange) {
    std::vector<Clips::Clip> clips{Clips::Laser(), Clips::Zap(), Clips::Explosion(), Clips::Spark(),
                                   Clips::PortalTransition(), Clips::PortalHum(), Clips::Click()};
    for (auto& c : Clips::GameMusic()) clips.push_back(c);
    for (auto& c : Clips::MenuMusic()) clips.push_back(c);
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->samples(), 0) << clip->name;
        // The largest sample without its sign. Below 0.01 the clip counts as silent, and above 1,
        // the full scale of float samples, playback would cut the wave off.
        float peak = 0;
        for (float s : clip->data) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.01f) << clip->name << " is silent";
        EXPECT_LE(peak, 1.0f) << clip->name << " clips";
    }
    // The loops above pass over an empty list without a word, so the lists are checked here.
    EXPECT_FALSE(Clips::GameMusic().empty());
    EXPECT_FALSE(Clips::MenuMusic().empty());
}

// The music is made away from the first screen now; the pieces must sound as they always did.
// The prints are of the samples the synthesis gave before it moved (bit for bit).
TEST(Clips, TheMusicIsTheSameSamplesWhereverItIsMade) {
    // Makes one number from all samples of a clip, fed in order, so a single changed bit or two
    // swapped samples give another print.
    auto print = [](const Clips::Clip& clip) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the samples' bits
        for (float s : clip->data) {
            std::uint32_t bits;
            // Copies the bits without converting the value, so even 0 and -0, which compare equal,
            // give different prints.
            std::memcpy(&bits, &s, sizeof bits);
            // Takes the bytes from the lowest up by shifting, which gives the same print whatever
            // the machine's byte order. The sample 1.0, with bits 3f800000, feeds in 00, 00, 80
            // and 3f. The product wraps at 64 bits, as unsigned arithmetic does.
            for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
        return h;
    };
    Clips::StartMakingMusic();  // as the game does at its start, on a worker thread
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    // Asked for straight after the start, so these calls have to return finished pieces even if
    // the worker is still busy.
    for (auto& c : Clips::GameMusic()) seen.emplace_back(c->name, print(c));
    for (auto& c : Clips::MenuMusic()) seen.emplace_back(c->name, print(c));
    // Name, samples and order all have to match, the game's pieces before the menu's. A wanted
    // change to the synthesis needs new prints here.
    const std::vector<std::pair<std::string, std::uint64_t>> expected{
        {"Arena Pulse", 15752846526345257099ull},
        {"Portal Storm", 15554555581309773989ull},
        {"Neon Lobby", 16396513391277589195ull},
    };
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace zentara::test
