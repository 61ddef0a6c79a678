// Materials and their per-renderer copies, textures from the generators, line points.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class MaterialTest : public zentara::test::EngineTest {};

TEST_F(MaterialTest, UnsetPropertiesReadAsTheirNeutralValues) {
    Material m("Particles/Additive");
    EXPECT_EQ(m.shader, "Particles/Additive");
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    // Neutral means without effect: white and a scale of one change nothing when multiplied, and
    // an offset of zero nothing when added.
    EXPECT_EQ(m.GetColor("_TintColor"), Color::white());
    EXPECT_EQ(m.GetFloat("_k"), 0.0f);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2::zero());
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2::one());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);

    m.SetColor("_TintColor", Color{0.5f, 0.1f, 0.2f, 0.3f});
    m.SetFloat("_k", 0.6f);
    // An offset alone makes "_MainTex" count as present, though no texture has been set.
    m.SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_TRUE(m.HasProperty("_k"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{0.5f, 0.1f, 0.2f, 0.3f}));
    EXPECT_FLOAT_EQ(m.GetFloat("_k"), 0.6f);
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0.25f, 0}));
}

// Which full-screen copies bend the image: the renderer asks LensStepOf, never the strings.
TEST_F(MaterialTest, OnlyALensOfSomeStrengthIsALensStep) {
    struct Case {
        const char* shader;
        // Optional keeps a strength that was never set apart from one set to zero; both must come
        // out as no lens.
        std::optional<float> k, kcube;
        bool lens;
    };
    // A lens step needs at least one strength other than zero. The sign does not matter, as the
    // -0.2 row shows, nor does the shader's name.
    for (const Case& c : std::initializer_list<Case>{
             {"Hidden/LensCorrection", 0.6f, 0.5f, true},
             {"Hidden/LensCorrection", std::nullopt, std::nullopt, false},  // a lens of no strength
             {"Hidden/LensCorrection", 0.0f, 0.0f, false},
             {"Hidden/LensCorrection", 0.0f, -0.2f, true},
             {"Hidden/Tint", 0.3f, std::nullopt, true},  // the strengths alone make a lens
             {"Hidden/Tint", std::nullopt, std::nullopt, false},
             {"Standard", std::nullopt, 0.4f, true},
         }) {
        Material m(c.shader);
        // An empty strength is not written at all, so LensStepOf meets a material that lacks the
        // property.
        if (c.k) m.SetFloat("_k", *c.k);
        if (c.kcube) m.SetFloat("_kcube", *c.kcube);
        const std::optional<LensStep> step = LensStepOf(m);
        ASSERT_EQ(step.has_value(), c.lens) << c.shader << " k=" << c.k.value_or(-1) << " kcube=" << c.kcube.value_or(-1);
        if (step) {
            // A strength left out reads as zero: the "Standard" row sets only _kcube, so it gives
            // k = 0 and kcube = 0.4.
            EXPECT_EQ(step->k, c.k.value_or(0));
            EXPECT_EQ(step->kcube, c.kcube.value_or(0));
        }
    }
}

TEST_F(MaterialTest, ARendererCopiesTheSharedMaterialOnFirstUseOnly) {
    auto shared = Material::Create("Standard");
    shared->SetColor(Color::red());
    auto* a = CreatePrimitive(PrimitiveType::Cube, "A")->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Cube, "B")->GetComponent<MeshRenderer>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    ASSERT_EQ(a->mesh, Mesh::Primitive(PrimitiveType::Cube));

    // Calling material() is what makes the copy: it puts a clone in this renderer's sharedMaterial
    // and returns it, so the blue reaches A alone.
    a->material().SetColor(Color::blue());
    EXPECT_TRUE(a->hasMaterialInstance());
    EXPECT_EQ(a->sharedMaterial->color(), Color::blue());
    EXPECT_EQ(shared->color(), Color::red()) << "the shared one is untouched";
    EXPECT_EQ(b->sharedMaterial, shared);
    // A second call must return the same object, or changes made through the first would be lost.
    EXPECT_EQ(&a->material(), a->sharedMaterial.get()) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial->name, "Standard (Instance)");

    // B never called material(), so it still points at the shared object and sees later changes to
    // it.
    shared->SetColor(Color::green());
    EXPECT_EQ(b->sharedMaterial->color(), Color::green()) << "sharing renderers follow the shared one";
}

TEST_F(MaterialTest, GeneratedTexturesHoldTheirPatterns) {
    // Cells are 2 pixels wide and alternate: (2, 0) lies in cell (1, 0), which is black, and (2,
    // 2) in cell (1, 1), which is white again.
    auto checker = Texture2D::Checker(4, 4, 2, Color::white(), Color::black());
    EXPECT_EQ(checker->GetPixel(0, 0), Color::white());
    EXPECT_EQ(checker->GetPixel(2, 0), Color::black());
    EXPECT_EQ(checker->GetPixel(2, 2), Color::white());
    // x 99 clamps to 3 and y -5 to 0.
    EXPECT_EQ(checker->GetPixel(99, -5), checker->GetPixel(3, 0)) << "coordinates clamp to the edge";
    // Four channels for each of the 4 x 4 pixels, 64 values in all.
    EXPECT_EQ(checker->pixels().size(), 4u * 4u * 4u);

    auto gradient = Texture2D::VerticalGradient(1, 3, Color::black(), Color::white());
    EXPECT_EQ(gradient->GetPixel(0, 0), Color::black());
    // The middle of three rows is halfway, but 0.5 * 255 = 127.5 has no exact 8-bit value, hence
    // the tolerance of one step.
    EXPECT_NEAR(gradient->GetPixel(0, 1).r, 0.5f, 1.0f / 255);
    EXPECT_EQ(gradient->GetPixel(0, 2), Color::white());

    auto disc = Texture2D::Disc(16, Color::white(), Color::clear());
    EXPECT_EQ(disc->GetPixel(8, 8), Color::white());
    EXPECT_EQ(disc->GetPixel(0, 0), Color::clear());

    auto spot = Texture2D::SoftSpot(16, Color::white());
    // With an even side of 16 no pixel lies exactly on the centre, so the brightest ones need not
    // reach full alpha.
    EXPECT_GT(spot->GetPixel(8, 8).a, 0.8f);
    EXPECT_EQ(spot->GetPixel(0, 0).a, 0.0f);

    auto sprite = Sprite::Create(checker);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 4, 4}));
    // The rect is in pixels and uvRect divides it by the texture size: x 2/4, width 2/4, height
    // 4/4. Without a rect the sprite covers the whole texture, as above.
    auto part = Sprite::Create(checker, {2, 0, 2, 4});
    EXPECT_EQ(part->uvRect(), (Rect{0.5f, 0, 0.5f, 1}));
}

TEST_F(MaterialTest, LinePointsInLocalSpaceFollowTheObject) {
    auto* line = MakeWith<LineRenderer>("Arc");
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 0, 5});
    // A count of 2 allows indices 0 and 1; writing past the end neither grows the line nor fails.
    line->SetPosition(2, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 5}));
    line->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(line->WorldPositions()[1], (Vector3{0, 0, 5})) << "world-space points stay put";
    // The flag changes only how the stored points are read. The same (0, 0, 5) now counts from the
    // object at x = 1.
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[1], (Vector3{1, 0, 5}));
}

}  // namespace
