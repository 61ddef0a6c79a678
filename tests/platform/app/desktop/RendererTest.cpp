// What the renderer puts on the screen, read back from a real window.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace zentara::test {
namespace {

using namespace platform;

// Places cameras, meshes, lights, lines and particles in a real window, runs frames and checks the
// pixels read back, in two tests along with the renderer's draw and triangle counts. Positions are
// picked by projection: with a 60° vertical view over 180 rows, one unit at distance 1 covers 90 /
// tan 30° = 155.9 pixels, and the view's centre is at (160, 90) with rows counted from the top.
// Scene changes must come before the Frames call that is to show them. Unlit colours on a black
// background let many checks compare exact values, while lit, blended and glowing pixels get a
// tolerance or a threshold.
class RendererTest : public DesktopTest {};

// Tilted up by 20°, the 60° view runs from about 50° above the horizon in the top row to 10° below
// it in the bottom row.
TEST_F(RendererTest, SkyBoxFillsTheTopWithADarkNightGradient) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::Skybox);
    camera->transform().SetEulerAngles({-20, 0, 0});  // looking up a little
    Frames(2);
    gl::Image frame = app->ReadFrame();
    // The fixed pixel positions in these tests rest on this window size, so another size stops the
    // test here.
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 180);
    std::uint32_t top = frame.Rgb(160, 2), bottom = frame.Rgb(160, 177);
    // Night sky: blue above red, dark at the zenith side, brighter toward the horizon.
    EXPECT_GT(Blue(top), Red(top));
    // The three channels could add up to 765; under 200 counts as dark.
    EXPECT_LT(Red(top) + Green(top) + Blue(top), 200);
    EXPECT_NE(top, bottom);
    EXPECT_GT(Blue(bottom) + Green(bottom), Blue(top) + Green(top));
}

TEST_F(RendererTest, SolidColourCameraClearsToItsBackground) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x336699));
    Frames(1);
    gl::Image frame = app->ReadFrame();
    // The first and last pixel together show that the clear reaches the whole window.
    EXPECT_EQ(frame.Rgb(0, 0), 0x336699u);
    EXPECT_EQ(frame.Rgb(319, 179), 0x336699u);
}

TEST_F(RendererTest, CamerasReachingPastTheEdgeEachDrawOneHalf) {
    Camera* left = MakeCamera("Left Eye", CameraClearFlags::SolidColor, Color::Hex(0xff0000));
    // The rectangle spans columns -160 to 159 and the window cuts it to 0 to 159; the right eye's
    // runs from 160 past the other edge.
    left->rect = {-0.5f, 0, 1, 1};
    Camera* right = MakeCamera("Right Eye", CameraClearFlags::SolidColor, Color::Hex(0x00ff00));
    right->rect = {0.5f, 0, 1, 1};
    right->depth = 1;
    Frames(1);
    gl::Image frame = app->ReadFrame();
    // Columns 159 and 160 meet at the seam, so a gap or an overlap of one pixel would show in one
    // of these rows.
    for (int y : {0, 90, 179}) {
        EXPECT_EQ(frame.Rgb(0, y), 0xff0000u);
        EXPECT_EQ(frame.Rgb(159, y), 0xff0000u);
        EXPECT_EQ(frame.Rgb(160, y), 0x00ff00u);
        EXPECT_EQ(frame.Rgb(319, y), 0x00ff00u);
    }
}

TEST_F(RendererTest, AHalfScreenEyeFitsItsWholeViewIntoItsHalf) {
    // A sphere straight ahead of the right eye sits at the centre of the right half, round: the
    // eye's whole view is fitted into the half with the half's aspect, neither cut nor squeezed.
    Camera* eye = MakeCamera("Right Eye", CameraClearFlags::SolidColor);
    eye->rect = {0.5f, 0, 1, 1};
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    ball->transform().SetPosition({0, 0, 5});
    ball->GetComponent<MeshRenderer>()->material().shader = "Unlit/Color";
    Frames(1);
    gl::Image frame = app->ReadFrame();
    auto lit = [&](int x, int y) { return Red(frame.Rgb(x, y)) > 128; };
    EXPECT_TRUE(lit(240, 90));
    // The ball ends near column 256, so 318 must be empty, and 100 lies in the half this eye does
    // not draw.
    EXPECT_FALSE(lit(318, 90));
    EXPECT_FALSE(lit(100, 90));
    // Radius in pixels of a 0.5 ball at 5 units with 60° vertical view over 180 px: about 15.6.
    int width = 0;
    // Counts lit pixels from the ball's centre outwards, which gives a radius, here to the right
    // and below downwards.
    for (int x = 240; x < 320 && lit(x, 90); ++x) ++width;
    int height = 0;
    for (int y = 90; y < 180 && lit(240, y); ++y) ++height;
    // The outline lies where a line of sight touches the ball, at asin(0.5 / 5), not at its widest
    // point: 90 × 0.1005 / 0.577 = 15.7 pixels.
    EXPECT_NEAR(width, 90 * std::tan(std::asin(0.1)) / std::tan(30 * Mathf::Deg2Rad), 2);
    // Equal radii show that the half's own aspect of 160 to 180 was used; the full window's 320 to
    // 180 would halve the width.
    EXPECT_NEAR(width, height, 2);
}

TEST_F(RendererTest, OnlyMeshesThatReachIntoTheViewAreDrawn) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    auto unlitCube = [](const char* name, Vector3 at, Vector3 scale) {
        GameObject* cube = CreatePrimitive(PrimitiveType::Cube, name);
        cube->transform().SetPosition(at);
        cube->transform().SetLocalScale(scale);
        Material& m = cube->GetComponent<MeshRenderer>()->material();
        m.shader = "Unlit/Color";
        m.SetColor(Color::Hex(0x00ff00));
        return cube;
    };
    // Three ways to be out of view: behind the camera, beside it (at distance 5 the view reaches
    // only 5.1 units sideways) and beyond the far plane.
    unlitCube("Behind", {0, 0, -5}, {1, 1, 1});
    unlitCube("Far Aside", {50, 0, 5}, {1, 1, 1});
    unlitCube("Past The Far Plane", {0, 0, 2000}, {1, 1, 1});
    // Its centre lies outside the view, its right end reaches in from the edge.
    unlitCube("Long Bar", {-12, 0, 5}, {20, 1, 1});
    Frames(1);
    // Only the bar is left, and it counts whole: six faces of two triangles, though part of it
    // lies outside the view. A test of centres alone would have dropped it too.
    EXPECT_EQ(app->renderer().stats().drawCalls, 1);
    EXPECT_EQ(app->renderer().stats().triangles, 12);
    gl::Image frame = app->ReadFrame();
    // The bar runs from x = -22 to -2, so it crosses the left edge of the window and ends well
    // before the right one.
    EXPECT_EQ(frame.Rgb(2, 90), 0x00ff00u);
    EXPECT_EQ(frame.Rgb(317, 90), 0x000000u);
}

// A 320 × 180 window at 60° sees the sphere's bounds (radius 0.87) 135 / distance pixels wide.
TEST_F(RendererTest, AMeshSeenSmallerThanItsLimitDrawsItsLighterMesh) {
    // The 135 comes from 0.87, half the diagonal of the ball's one-unit box, times the 155.9
    // pixels of a unit at distance 1.
    const int full = Mesh::Primitive(PrimitiveType::Sphere)->triangleCount();
    const int lighter = Mesh::LighterPrimitive(PrimitiveType::Sphere)->triangleCount();
    // The triangle count is how the cases tell which mesh was drawn, so the two meshes must differ
    // in it.
    ASSERT_LT(lighter, full);
    struct Case {
        float distance, belowPixels;
        int triangles;
    };
    const Case cases[] = {
        {3, 40, full},          // 45 pixels
        {4, 40, lighter},       // 34 pixels
        {40, 0, full},          // no limit
        {0.5f, 1e6f, full},     // the camera inside the bounds
    };
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    auto* renderer = ball->GetComponent<MeshRenderer>();
    renderer->lighterMesh = Mesh::LighterPrimitive(PrimitiveType::Sphere);
    // One ball serves all cases, so the choice must be made anew for each frame: the third case
    // has to return to the full mesh after the second used the lighter one.
    for (const Case& c : cases) {
        ball->transform().SetPosition({0, 0, c.distance});
        renderer->lighterBelowPixels = c.belowPixels;
        Frames(1);
        EXPECT_EQ(app->renderer().stats().triangles, c.triangles) << "at " << c.distance;
    }
}

// At the largest size the default limit lets it be drawn, the lighter sphere shows the same disc,
// lit the same way: only its outline moves, by less than a pixel.
TEST_F(RendererTest, ALighterSphereAtItsLimitLooksLikeTheFullOne) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform().SetEulerAngles({30, 60, 0});
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    auto* renderer = ball->GetComponent<MeshRenderer>();
    renderer->material().SetColor(Color::Hex(0xff8020));
    renderer->lighterMesh = Mesh::LighterPrimitive(PrimitiveType::Sphere);
    // Solves 0.87 × 155.9 / distance = 39.5 for the distance, about 3.43, which puts the ball just
    // under the limit of 40 set below.
    ball->transform().SetPosition({0, 0, 0.87f * 155.9f / 39.5f});
    // A limit of 0 turns the lighter mesh off, so the first image shows the full one.
    renderer->lighterBelowPixels = 0;
    Frames(1);
    const gl::Image fullImage = app->ReadFrame();
    renderer->lighterBelowPixels = 40;
    Frames(1);
    // Without this check, two images of the full mesh would match and the comparison would prove
    // nothing.
    ASSERT_EQ(app->renderer().stats().triangles, renderer->lighterMesh->triangleCount());
    const gl::Image lighterImage = app->ReadFrame();
    int covered = 0;
    for (int y = 0; y < fullImage.height; ++y)
        for (int x = 0; x < fullImage.width; ++x) covered += fullImage.Rgb(x, y) != 0;
    // A radius of about 23 pixels covers some 1650; far fewer would mean the ball was not properly
    // drawn, leaving little to compare.
    ASSERT_GT(covered, 1200);
    // Turns the covered area back into a radius, from area = π r².
    const float rim = std::sqrt(static_cast<float>(covered) / Mathf::PI);  // the full disc's radius
    for (int y = 0; y < fullImage.height; ++y)
        for (int x = 0; x < fullImage.width; ++x) {
            const std::uint32_t a = fullImage.Rgb(x, y), b = lighterImage.Rgb(x, y);
            // Where both images show the ball, each channel may differ by up to 24 of 255; where
            // only one does, the pixel must lie on the rim.
            if (a != 0 && b != 0) {
                EXPECT_LE(std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)), std::abs(Blue(a) - Blue(b))}), 24)
                    << "shaded apart at " << x << ", " << y;
            } else if ((a == 0) != (b == 0)) {
                // The half pixel measures from the pixel's middle, with the disc centred at (160,
                // 90).
                const float fromCentre = std::hypot(x + 0.5f - 160.0f, y + 0.5f - 90.0f);
                EXPECT_NEAR(fromCentre, rim, 1.5f) << "outline moved at " << x << ", " << y;
            }
        }
}

TEST_F(RendererTest, LitMeshShowsItsColourBrightOnTheLightSide) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform().SetEulerAngles({0, 90, 0});  // shining along +x: lights faces that look toward -x
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    ball->transform().SetPosition({0, 0, 3});
    ball->GetComponent<MeshRenderer>()->material().SetColor(Color::Hex(0xff2020));
    Frames(1);
    gl::Image frame = app->ReadFrame();
    // The ball's radius is about 26 pixels here, so 20 to either side of the centre is still on
    // it, near the lit and the dark edge.
    std::uint32_t litSide = frame.Rgb(140, 90), darkSide = frame.Rgb(180, 90);
    // The material's red is far above its green, and lighting must keep that ratio rather than
    // wash it out to white.
    EXPECT_GT(Red(litSide), 2 * Green(litSide));
    EXPECT_GT(Red(litSide), Red(darkSide) + 40);
    EXPECT_EQ(frame.Rgb(5, 5), 0x000000u);
}

TEST_F(RendererTest, OnlyTheFrontOfAOneSidedMeshIsDrawn) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* facing = CreatePrimitive(PrimitiveType::Quad, "Facing");  // its normal points back at the camera
    facing->transform().SetPosition({-0.6f, 0, 3});
    GameObject* away = CreatePrimitive(PrimitiveType::Quad, "Away");
    away->transform().SetPosition({0.6f, 0, 3});
    // Half a turn points the quad's normal away from the camera, so only its back could be seen.
    away->transform().SetEulerAngles({0, 180, 0});
    GameObject* floor = CreatePrimitive(PrimitiveType::Plane, "Floor");  // seen from above
    floor->transform().SetPosition({0, -2, 10});
    for (GameObject* go : {facing, away, floor}) {
        Material& m = go->GetComponent<MeshRenderer>()->material();
        m.shader = "Unlit/Color";
        m.SetColor(Color::Hex(0x00ff00));
    }
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_EQ(frame.Rgb(125, 90), 0x00ff00u);
    // The turned quad would cover this pixel if backs were drawn. The floor cannot fill it, as row
    // 90 looks straight ahead.
    EXPECT_EQ(frame.Rgb(195, 90), 0x000000u);
    // 35 rows below the centre, the line of sight meets y = -2 about 8.9 units out, on the floor.
    EXPECT_EQ(frame.Rgb(160, 125), 0x00ff00u);
}

TEST_F(RendererTest, TintColourBlendsByItsAlpha) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Robot");
    cube->transform().SetPosition({0, 0, 3});
    Material& m = cube->GetComponent<MeshRenderer>()->material();
    m.shader = "Unlit/Color";
    m.SetColor(Color::Hex(0x000000));
    // White at half strength over black gives 0 × 0.5 + 255 × 0.5, about 128.
    m.SetColor("_TintColor", Color(1, 1, 1, 0.5f));
    Frames(1);
    std::uint32_t c = app->ReadFrame().Rgb(160, 90);
    EXPECT_NEAR(Red(c), 128, 3);
    // At alpha 0 the tint's white must vanish completely, which also shows that a changed material
    // is taken up by the next frame.
    m.SetColor("_TintColor", Color(1, 1, 1, 0.0f));
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0x000000u);
}

TEST_F(RendererTest, MainTextureOffsetMovesThePicture) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Panel");
    quad->transform().SetPosition({0, 0, 1});
    // At distance 1 the view is about 2.05 units wide and 1.15 high, so the quad fills it.
    quad->transform().SetLocalScale({3, 3, 1});
    Material& m = quad->GetComponent<MeshRenderer>()->material();
    m.shader = "Unlit/Texture";
    auto texture = Texture2D::Checker(2, 2, 1, Color::Hex(0xff0000), Color::Hex(0x0000ff));
    // Point filtering keeps the two colours unmixed, so they can be compared exactly.
    texture->filterMode = FilterMode::Point;
    m.SetMainTexture(texture);
    Frames(1);
    std::uint32_t before = app->ReadFrame().Rgb(150, 80);
    // Half the texture's width is one of its two squares, so the colour under a fixed pixel must
    // swap. Either order passes, as only the swap matters.
    m.SetMainTextureOffset({0.5f, 0});
    Frames(1);
    std::uint32_t after = app->ReadFrame().Rgb(150, 80);
    EXPECT_TRUE((before == 0xff0000u && after == 0x0000ffu) || (before == 0x0000ffu && after == 0xff0000u))
        << std::hex << before << " " << after;
}

TEST_F(RendererTest, TransparentMaterialLetsWhatIsBehindShowThrough) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x0000ff));
    GameObject* glass = CreatePrimitive(PrimitiveType::Cube, "Glass");
    glass->transform().SetPosition({0, 0, 3});
    Material& m = glass->GetComponent<MeshRenderer>()->material();
    m.shader = "Unlit/Transparent";
    m.SetColor(Color(1, 0, 0, 0.5f));
    Frames(1);
    std::uint32_t c = app->ReadFrame().Rgb(160, 90);
    // Half red over half blue is right for one layer only: if the cube's back were blended in as
    // well, red would be near 191 and blue near 64.
    EXPECT_NEAR(Red(c), 128, 3);
    EXPECT_NEAR(Blue(c), 127, 3);
}

TEST_F(RendererTest, LineRendererDrawsACameraFacingRibbon) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    auto* line = GameObject::Create("Arc")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 5}, {2, 0, 5}});
    // At 5 units the ribbon is about 9 pixels high and runs from column 98 to 222, so both samples
    // on row 90 lie on it.
    line->SetWidth(0.3f, 0.3f);
    line->SetColors(Color::Hex(0x40c0ff), Color::Hex(0x40c0ff));
    Frames(1);
    gl::Image frame = app->ReadFrame();
    EXPECT_GT(Blue(frame.Rgb(160, 90)), 200);
    EXPECT_GT(Blue(frame.Rgb(110, 90)), 200);
    EXPECT_EQ(frame.Rgb(160, 40), 0x000000u);  // above the ribbon
}

TEST_F(RendererTest, ParticlesGlowAdditivelyAndGrowWithTheObjectsScale) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* fx = GameObject::Create("Explosion");
    fx->transform().SetPosition({0, 0, 6});
    auto* particles = fx->AddComponent<ParticleSystem>();
    // No speed, no further emission and a long life leave one still particle, so the scale is all
    // that changes between the two measurements.
    particles->startSpeed = 0;
    particles->startSize = 1;
    particles->startLifetime = 100;
    particles->emissionRate = 0;
    particles->startColor = Color::Hex(0xff8020);
    particles->Emit(1);
    Frames(1);
    auto glowWidth = [&] {
        gl::Image frame = app->ReadFrame();
        int w = 0;
        // Counts the pixels of the middle row that are clearly red, leaving out the faint outer
        // glow.
        for (int x = 0; x < 320; ++x) w += Red(frame.Rgb(x, 90)) > 40;
        return w;
    };
    int small = glowWidth();
    EXPECT_GT(small, 3);
    // The particle is already alive when its object grows, so the scale has to act on living
    // particles and not just on new ones.
    fx->transform().SetLocalScale({3, 3, 3});
    Frames(1);
    // Three times the scale should give about three times the width; asking for twice leaves room
    // for soft edges.
    EXPECT_GT(glowWidth(), 2 * small);
}

TEST_F(RendererTest, BrightThingsGlowBeyondTheirEdgesAndDarkOnesDoNot) {
    MakeCamera("Main Camera", CameraClearFlags::SolidColor);
    GameObject* lamp = CreatePrimitive(PrimitiveType::Sphere, "Core");
    lamp->transform().SetPosition({-1.2f, 0, 5});
    Material& bright = lamp->GetComponent<MeshRenderer>()->material();
    bright.shader = "Unlit/Color";
    bright.SetColor(Color::Hex(0x40ffff));
    GameObject* rock = CreatePrimitive(PrimitiveType::Sphere, "Rock");
    rock->transform().SetPosition({1.2f, 0, 5});
    Material& dark = rock->GetComponent<MeshRenderer>()->material();
    dark.shader = "Unlit/Color";
    dark.SetColor(Color::Hex(0x303030));
    app->renderer().glowStrength = 1;
    Frames(1);
    gl::Image frame = app->ReadFrame();
    // Sphere radius on screen: about 13 pixels around x = 160 -/+ 37.
    EXPECT_GT(Blue(frame.Rgb(123 - 18, 90)), 8);  // a halo just outside the bright one
    EXPECT_EQ(frame.Rgb(197 + 18, 90), 0x000000u); // none around the dark one
    app->renderer().glowStrength = 0;
    Frames(1);
    // The same pixel goes black without the glow, which shows that the light there did not come
    // from the lamp's own edge.
    EXPECT_EQ(app->ReadFrame().Rgb(123 - 18, 90), 0x000000u);
}

}  // namespace
}  // namespace zentara::test
