/*
 * Builds the scene behind the menus in two independent steps: BuildMenuBackdrop makes the light,
 * floor and skyline, and BuildMenuCamera makes the camera that looks at them. Prop turns a list of
 * primitive parts into one object with one mesh and one material. The scenery objects are gathered
 * in a vector for the caller to show or hide, while the light is left out of it.
 */
#include "content/MenuBackdrop.h"

#include <string>

#include "content/Looks.h"
#include "content/MeshKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

using P = PrimitiveType;

// The parts are merged into a single mesh, so they share the one material. Part offsets are
// relative to the object, which is then placed at position.
GameObject* Prop(const std::string& name, std::vector<MeshPart> parts, std::shared_ptr<Material> material,
                 Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = CombineParts(name, parts);
    renderer->SetMaterial(std::move(material));
    return go;
}

// Thin bright lines on the edges of each cell: tiled, they make the grid.
std::shared_ptr<Texture2D> GridCell() {
    static auto texture = [] {
        auto t = Texture2D::Create(64, 64, "MenuGrid");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Lines run along two sides only, because the neighbouring tile supplies the other
                // two. Drawn on four sides, they would meet as double lines, 4 pixels wide instead
                // of 2.
                const bool line = x < 2 || y < 2;
                t->SetPixel(x, y, line ? Color::white() : Color{0.08f, 0.08f, 0.16f, 1});
            }
        return t;
    }();
    return texture;
}

GameObject* BuildFloor() {
    auto look = Looks::Lit(Color::Hex(0x0C0A22), Color::Hex(0xB000E0) * 0.3f, 0);
    look->SetMainTexture(GridCell());
    look->SetTextureScale("_MainTex", {60, 60});
    return Prop("GridFloor", {{P::Plane, {}, {}, {120, 1, 120}}}, look, {0, -6, 200});
}

void BuildSkyline(std::vector<GameObject*>& scenery) {
    // The sphere is flattened to a depth of 1, so from the camera it reads as a disc.
    scenery.push_back(Prop("Sun", {{P::Sphere, {}, {}, {150, 150, 1}}}, Looks::Glow(Color::Hex(0xFF4F9A) * 0.8f), {0, 30, 700}));
    const unsigned lights[] = {0x18FFFF, 0xD500F9, 0x18FFFF, 0xD500F9, 0x18FFFF, 0xD500F9};
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Integer division makes pairs: 0 and 1 stand at x = -30 and 30 with z = 70, and 4 and 5
        // at -86 and 86 with z = 160. Even numbers go left, so each side has a single colour.
        const float x = side * (30.0f + 28.0f * static_cast<float>(i / 2));
        const float z = 70.0f + 45.0f * static_cast<float>(i / 2);
        scenery.push_back(Prop("Pylon" + std::to_string(i), {{P::Cylinder, {}, {}, {2.5f, 30, 2.5f}}, {P::Sphere, {0, 31, 0}, {}, {5, 5, 5}}},
             Looks::Lit(Color::Hex(0x14142B), Color::Hex(lights[i]) * 0.8f), {x, -6, z}));
    }
}

}  // namespace

std::vector<GameObject*> BuildMenuBackdrop() {
    auto* sun = GameObject::Create("Sun Light")->AddComponent<Light>();
    sun->transform().SetLocalEulerAngles({40, 20, 0});
    sun->color = Color::Hex(0xB3E5FC);
    // This is a static member, so it is not tied to the light created above.
    Light::ambientLight = Color{0.2f, 0.2f, 0.32f, 1};
    std::vector<GameObject*> scenery{BuildFloor()};
    BuildSkyline(scenery);
    return scenery;
}

Camera* BuildMenuCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetLocalPosition({0, 1.6f, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // Must stay beyond the sun disc at z = 700, or the disc would be clipped away.
    camera->farClipPlane = 1500;
    go->AddComponent<AudioListener>();
    return camera;
}

}  // namespace zentara::Scenes
