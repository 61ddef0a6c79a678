/*
 * Builds the table of suits, painting each picture pixel by pixel from distance functions. A
 * suit's numbers shape two distances, one to its metal and one to its glowing parts, and the
 * painter turns both into colour and alpha. The finished table pairs each picture with its stats
 * by index and is kept in a static, so the painting happens once, on the first call that needs it.
 */
#include "content/Armours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/ShapeDistances.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace zentara::Armours {
namespace {

using namespace shapes;

// What sets one suit apart: its metal, its light, and the shape of its helmet.
struct Suit {
    const char* name;
    unsigned metal;
    unsigned light;
    float helmetWidth;  // half width of the helmet
    float shoulders;    // half width of a shoulder plate
    int crest;          // 0 none, 1 antenna, 2 fin, 3 horns, 4 halo
};

// Distance to the outline of the whole suit, zero or less inside: the smallest of the parts'
// distances joins them into one shape.
float Body(Vector2 p, const Suit& s) {
    const float torso = RoundBox(p, {0, -0.66f}, {0.42f, 0.4f}, 0.16f);
    const float shoulders = std::min(RoundBox(p, {-0.5f, -0.42f}, {s.shoulders, 0.2f}, 0.12f),
                                     RoundBox(p, {0.5f, -0.42f}, {s.shoulders, 0.2f}, 0.12f));
    const float neck = RoundBox(p, {0, -0.16f}, {0.14f, 0.12f}, 0.04f);
    const float helmet = RoundBox(p, {0, 0.22f}, {s.helmetWidth, 0.36f}, 0.26f);
    // Stands for no crest: 1 is 128 pixels at the size drawn, too far to win the minimum near the
    // suit. Crest 4 keeps it too, since its ring is light, not metal, and comes from Lights.
    float crest = 1;
    switch (s.crest) {
        case 1: crest = std::min(RoundBox(p, {0.22f, 0.72f}, {0.025f, 0.16f}, 0.02f), Circle(p, {0.22f, 0.9f}, 0.05f)); break;
        case 2: crest = RoundBox(p, {0, 0.6f}, {0.06f, 0.14f}, 0.05f); break;
        case 3:
            crest = std::min(RoundBox(p, {-0.3f, 0.56f}, {0.05f, 0.16f}, 0.05f), RoundBox(p, {0.3f, 0.56f}, {0.05f, 0.16f}, 0.05f));
            break;
        default: break;
    }
    return std::min({torso, shoulders, neck, helmet, crest});
}

float Lights(Vector2 p, const Suit& s) {
    // Narrower than the helmet by 0.09 a side, so metal frames the visor at any helmet width.
    const float visor = RoundBox(p, {0, 0.24f}, {s.helmetWidth - 0.09f, 0.08f}, 0.07f);
    const float core = Circle(p, {0, -0.6f}, 0.1f);
    // Stretching y by 3.2 flattens the circle: the ring's middle line reaches 0.3 to each side but
    // only about 0.09 up and down.
    const float halo = s.crest == 4 ? std::fabs(Length(Vector2{p.x, (p.y - 0.74f) * 3.2f}) - 0.3f) - 0.04f : 1.0f;
    return std::min({visor, core, halo});
}

std::shared_ptr<Sprite> Draw(const Suit& s) {
    constexpr int size = 256;
    auto texture = Texture2D::Create(size, size, s.name);
    const Color metal = Color::Hex(s.metal), light = Color::Hex(s.light);
    // One pixel in picture units. Distances divided by it count pixels, so the 0.5 offsets below
    // give edges one pixel wide: 0 is half covered, -0.5 fully.
    const float px = 2.0f / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 p = PictureSpot(x, y, size);
            const float body = Body(p, s) / px, lights = Lights(p, s) / px;
            // A halo of the suit's light behind it, the metal lit from above with a bright rim,
            // and the visor and core glowing over it.
            const float halo = 0.35f * Mathf::Clamp01(1.0f - Length(p - Vector2{0, -0.1f}) / 0.95f);
            Color c{light.r, light.g, light.b, halo * halo};
            const float inBody = Mathf::Clamp01(0.5f - body);
            if (inBody > 0) {
                const float shade = 0.55f + 0.45f * Mathf::Clamp01((p.y + 1) * 0.5f);
                Color surface = metal * shade;
                // The rim peaks three pixels inside the edge, where the blend is 0.5 * 0.9 = 0.45.
                surface = Color::Lerp(surface, light, Mathf::Clamp01(0.5f - std::fabs(body + 3.0f)) * 0.9f);
                surface.a = 1;
                c = Color::Lerp(c, surface, inBody);
            }
            const float glow = std::exp(-std::max(lights, 0.0f) / 9.0f) * 0.6f;
            // The backdrop's alpha stays below 0.13, so alpha over 0.5 means metal; elsewhere the
            // glow is halved.
            c = Color::Lerp(c, Color{light.r, light.g, light.b, 1}, std::max(Mathf::Clamp01(0.5f - lights), glow * (c.a > 0.5f ? 1.0f : 0.5f)));
            texture->SetPixel(x, y, c);
        }
    return Sprite::Create(texture, {}, {0.5f, 0.5f}, s.name);
}

const std::vector<Suit>& Suits() {
    static const std::vector<Suit> suits{
        {"Scout", 0x455A64, 0x18FFFF, 0.3f, 0.2f, 1},
        {"Ranger", 0x2E7D32, 0x76FF03, 0.32f, 0.24f, 2},
        {"Vanguard", 0x283593, 0x40C4FF, 0.34f, 0.28f, 0},
        {"Titan", 0x6A1B9A, 0xFF40FF, 0.36f, 0.32f, 3},
        {"Zenith", 0x8D6E00, 0xFFD740, 0.34f, 0.3f, 4},
    };
    return suits;
}

}  // namespace

const std::vector<CharStats>& Table() {
    static const std::vector<CharStats> table = [] {
        // The first suit matches the stats of a new save, so a new player plays as the save says.
        const int health[] = {1000, 1300, 1700, 2200, 3000};
        const int damage[] = {10, 13, 17, 22, 30};
        const int wins[] = {0, 2, 5, 10, 20};
        std::vector<CharStats> out;
        // The three arrays are read by suit index, so a new suit needs an entry in each.
        for (std::size_t i = 0; i < Suits().size(); ++i)
            out.push_back({Suits()[i].name, Draw(Suits()[i]), health[i], damage[i], wins[i]});
        return out;
    }();
    return table;
}

std::vector<std::shared_ptr<Sprite>> Pictures() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const CharStats& armour : Table()) out.push_back(armour.sprite);
    return out;
}

}  // namespace zentara::Armours
