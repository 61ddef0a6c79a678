/*
 * Builds the menus' sprites and keeps each one in a function-local static, so a picture is
 * computed on its first request and shared afterwards. An icon request goes from IconOf to
 * PaintIcon, which asks IconShape for the distance at each pixel and turns it into alpha. The
 * stretchable faces go through PaintSliced, which measures one rounded square and leaves the
 * colour to a callback from Panel, ButtonFace, Outline or Pill. Icon shapes measure in picture
 * units but the sliced faces in pixels, so their distances and thresholds are not interchangeable.
 */
#include "content/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include "content/ShapeDistances.h"
#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace zentara::MenuArt {
namespace {

using namespace shapes;

// Signed distances: negative inside. Icons are drawn in units where the picture spans -1..1.
using Sdf = std::function<float(Vector2)>;

// White with the coverage of the shape as alpha, one pixel of soft edge.
SpritePtr PaintIcon(const Sdf& sdf, const char* name) {
    constexpr int size = 128;
    auto texture = Texture2D::Create(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vector2 p = PictureSpot(x, y, size);
            // One unit is 64 pixels here, so the product is the distance in pixels. An edge
            // through the sample point gives alpha 0.5; half a pixel further in gives 1, half a
            // pixel further out gives 0.
            const float alpha = Mathf::Clamp01(0.5f - sdf(p) * size * 0.5f);
            texture->SetPixel(x, y, Color{1, 1, 1, alpha});
        }
    return Sprite::Create(texture, {}, {0.5f, 0.5f}, name);
}

struct SliceLook {
    int size;
    float radius;
    std::function<Color(float distance, float height)> colourAt;  // distance in pixels, height 0..1
};

// A rounded square, sliced so the corners keep their shape at any size.
SpritePtr PaintSliced(const SliceLook& look, const char* name) {
    auto texture = Texture2D::Create(look.size, look.size, name);
    const float half = look.size * 0.5f;
    for (int y = 0; y < look.size; ++y)
        for (int x = 0; x < look.size; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // The box stops one pixel short of the texture on each side. That leaves room for the
            // outer half of the soft edge, which would be cut off if the box filled the texture.
            const float d = RoundBox(p, {half, half}, {half - 1, half - 1}, look.radius);
            texture->SetPixel(x, y, look.colourAt(d, p.y / look.size));
        }
    auto sprite = Sprite::Create(texture, {}, {0.5f, 0.5f}, name);
    // The corner curve ends radius + 1 pixels from the texture's side, counting the margin. The
    // border adds three pixels of straight edge, so stretching never touches the curve: radius 30
    // gives 34.
    const float border = look.radius + 4;
    sprite->border = {border, border, border, border};
    sprite->pixelsPerUnit = 100;
    return sprite;
}

// Takes pixels: full up to -0.5, half at 0, nothing from 0.5 on. Fed with fabs(d + c) - w, it
// draws a band of half width w centred c pixels inside the edge.
float Coverage(float d) { return Mathf::Clamp01(0.5f - d); }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Classic five-pointed star around the centre.
std::vector<Vector2> StarPoints(float outer, float inner, Vector2 centre) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, with even points on the outer radius and odd
        // ones on the inner. For 0.9, 0.38 and centre (0, 0.05) the first point is (0, 0.95) and
        // the second about (-0.22, 0.36).
        const float angle = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

float Gear(Vector2 p) {
    float d = Circle(p, {}, 0.56f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 4;
        const Vector2 dir{std::cos(a), std::sin(a)};
        // The minimum of two distances joins the shapes. Each tooth starts at 0.5, inside the
        // disc's radius of 0.56, so no gap can open between tooth and disc.
        d = std::min(d, Segment(p, dir * 0.5f, dir * 0.8f, 0.13f));
    }
    return Cut(d, Circle(p, {}, 0.24f));
}

float Headset(Vector2 p) {
    const float body = RoundBox(p, {0, 0}, {0.82f, 0.42f}, 0.2f);
    const float nose = Circle(p, {0, -0.5f}, 0.26f);
    const float strap = Union({Segment(p, {-0.82f, 0.05f}, {-0.98f, 0.05f}, 0.07f), Segment(p, {0.82f, 0.05f}, {0.98f, 0.05f}, 0.07f)});
    // The nose circle tops out at y -0.24, so it bites a notch into the body's lower edge at
    // -0.42. The straps start on the body's sides at x 0.82 and -0.82.
    return Union({Cut(body, nose), strap});
}

float Camera(Vector2 p) {
    const float body = Union({RoundBox(p, {0, -0.08f}, {0.82f, 0.5f}, 0.14f), RoundBox(p, {-0.3f, 0.48f}, {0.26f, 0.14f}, 0.06f)});
    // The inner disc has to be added after the cut, or the larger circle would remove it too.
    // Radii 0.36 and 0.22 leave a clear ring 0.14 wide.
    return Union({Cut(body, Circle(p, {0.05f, -0.08f}, 0.36f)), Circle(p, {0.05f, -0.08f}, 0.22f)});
}

// A head over the upper half of a disc.
float Person(Vector2 p, Vector2 at, float scale) {
    // Moves the point into the figure's own space instead of moving the figure. The result is
    // multiplied by scale again, because a distance of 0.1 here is only 0.085 in the picture at
    // scale 0.85, and the soft edge would change width.
    const Vector2 q = (p - at) * (1 / scale);
    const float head = Circle(q, {0, 0.34f}, 0.3f);
    // The maximum intersects the disc with the half-plane above y -0.72. The shoulders therefore
    // top out at -0.1, clear of the head, whose lowest point is 0.04.
    const float body = std::max(Circle(q, {0, -0.72f}, 0.62f), -(q.y + 0.72f));
    return Union({head, body}) * scale;
}

float IconShape(Icon icon, Vector2 p) {
    switch (icon) {
        case Icon::ChevronLeft:
            return Union({Segment(p, {0.28f, 0.6f}, {-0.3f, 0}, 0.14f), Segment(p, {-0.3f, 0}, {0.28f, -0.6f}, 0.14f)});
        case Icon::ChevronRight:
            return Union({Segment(p, {-0.28f, 0.6f}, {0.3f, 0}, 0.14f), Segment(p, {0.3f, 0}, {-0.28f, -0.6f}, 0.14f)});
        case Icon::Home: {
            const float roof = Polygon(p, {{-0.85f, 0.02f}, {0, 0.8f}, {0.85f, 0.02f}});
            const float body = RoundBox(p, {0, -0.36f}, {0.55f, 0.42f}, 0.05f);
            return Cut(Union({roof, body}), RoundBox(p, {0, -0.5f}, {0.16f, 0.28f}, 0.04f));
        }
        case Icon::Gear: return Gear(p);
        case Icon::Star: return Polygon(p, StarPoints(0.9f, 0.38f, {0, 0.05f}));
        case Icon::Coin:
            // Both cuts leave clear lines in the white disc: a ring near the edge and three
            // strokes forming a Z.
            return Cut(Cut(Circle(p, {}, 0.82f), Ring(p, {}, 0.62f, 0.05f)),
                       Union({Segment(p, {-0.26f, 0.3f}, {0.26f, 0.3f}, 0.08f), Segment(p, {0.26f, 0.3f}, {-0.26f, -0.3f}, 0.08f),
                              Segment(p, {-0.26f, -0.3f}, {0.26f, -0.3f}, 0.08f)}));
        case Icon::Shield:
            return Polygon(p, {{-0.68f, 0.72f}, {0.68f, 0.72f}, {0.68f, 0.12f}, {0.35f, -0.45f}, {0, -0.85f}, {-0.35f, -0.45f},
                               {-0.68f, 0.12f}});
        case Icon::Bolt:
            return Polygon(p, {{0.18f, 0.9f}, {-0.52f, -0.06f}, {-0.04f, -0.06f}, {-0.22f, -0.9f}, {0.52f, 0.12f}, {0.04f, 0.12f}});
        case Icon::Lock: {
            const float body = RoundBox(p, {0, -0.32f}, {0.6f, 0.45f}, 0.1f);
            // Keeps the ring only above y 0.1. The body reaches up to 0.13, so the cut ends of the
            // shackle are hidden inside it.
            const float shackle = std::max(Ring(p, {0, 0.18f}, 0.36f, 0.1f), -(p.y - 0.1f));
            const float hole = Union({Circle(p, {0, -0.22f}, 0.12f), Segment(p, {0, -0.22f}, {0, -0.52f}, 0.06f)});
            return Union({Cut(body, hole), shackle});
        }
        case Icon::Back:
            return Union({Segment(p, {0.7f, 0}, {-0.55f, 0}, 0.12f), Segment(p, {-0.62f, 0}, {-0.12f, 0.5f}, 0.12f),
                          Segment(p, {-0.62f, 0}, {-0.12f, -0.5f}, 0.12f)});
        case Icon::Play: return Polygon(p, {{-0.45f, 0.7f}, {0.72f, 0}, {-0.45f, -0.7f}});
        case Icon::Trophy: {
            const float cup = Cut(Circle(p, {0, 0.3f}, 0.55f), -(p.y - 0.3f));
            const float rim = RoundBox(p, {0, 0.62f}, {0.58f, 0.1f}, 0.04f);
            const float handles = Union({Ring(p, {-0.55f, 0.35f}, 0.22f, 0.06f), Ring(p, {0.55f, 0.35f}, 0.22f, 0.06f)});
            // Spans y -0.67 to -0.17, overlapping both the lowest point of the cup at -0.25 and
            // the top of the base at -0.65.
            const float stem = RoundBox(p, {0, -0.42f}, {0.1f, 0.25f}, 0.02f);
            const float base = RoundBox(p, {0, -0.75f}, {0.45f, 0.1f}, 0.05f);
            return Union({std::max(cup, p.y - 0.62f), rim, handles, stem, base});
        }
        case Icon::Grid:
            return Union({RoundBox(p, {-0.42f, 0.42f}, {0.32f, 0.32f}, 0.1f), RoundBox(p, {0.42f, 0.42f}, {0.32f, 0.32f}, 0.1f),
                          RoundBox(p, {-0.42f, -0.42f}, {0.32f, 0.32f}, 0.1f), RoundBox(p, {0.42f, -0.42f}, {0.32f, 0.32f}, 0.1f)});
        case Icon::Follow:
            return Union({Person(p, {-0.2f, 0}, 0.85f), Segment(p, {0.72f, 0.45f}, {0.72f, -0.05f}, 0.09f),
                          Segment(p, {0.47f, 0.2f}, {0.97f, 0.2f}, 0.09f)});
        case Icon::Hand:
            return Union({Circle(p, {0, 0}, 0.24f), Ring(p, {0, 0}, 0.48f, 0.05f), Segment(p, {-0.62f, 0.55f}, {-0.88f, 0}, 0.07f),
                          Segment(p, {-0.88f, 0}, {-0.62f, -0.55f}, 0.07f), Segment(p, {0.62f, 0.55f}, {0.88f, 0}, 0.07f),
                          Segment(p, {0.88f, 0}, {0.62f, -0.55f}, 0.07f)});
        case Icon::Phone: {
            const float phone = Cut(RoundBox(p, {0, 0}, {0.34f, 0.62f}, 0.12f), RoundBox(p, {0, 0.02f}, {0.24f, 0.46f}, 0.04f));
            // Intersecting with |x| > 0.52 leaves one arc on each side, clear of the phone's half
            // width of 0.34.
            const float arcs = std::max(Ring(p, {}, 0.86f, 0.05f), -(std::fabs(p.x) - 0.52f));
            return Union({phone, arcs, Circle(p, {0, -0.54f}, 0.04f)});
        }
        case Icon::Headset: return Headset(p);
        case Icon::Camera: return Camera(p);
        case Icon::CameraHeadset:
            return Union({Cut(Headset(p), Circle(p, {0, 0.02f}, 0.24f)), Circle(p, {0, 0.02f}, 0.13f)});
        case Icon::Globe:
            // Scaling x by 2.2 squeezes the second ring into an ellipse about 0.36 wide to each
            // side. Its line shrinks sideways as well, from 0.1 to about 0.045, close to the 0.05
            // of the straight lines.
            return Union({Ring(p, {}, 0.8f, 0.06f), Ring(Vector2{p.x * 2.2f, p.y}, {}, 0.8f, 0.1f), Segment(p, {-0.8f, 0}, {0.8f, 0}, 0.05f),
                          Segment(p, {-0.66f, 0.42f}, {0.66f, 0.42f}, 0.05f), Segment(p, {-0.66f, -0.42f}, {0.66f, -0.42f}, 0.05f)});
        case Icon::User: return Person(p, {0, 0.05f}, 1.0f);
        case Icon::Plus: return Union({Segment(p, {0, 0.6f}, {0, -0.6f}, 0.16f), Segment(p, {-0.6f, 0}, {0.6f, 0}, 0.16f)});
    }
    // Reached only by a value outside the enum. A distance of 1 is 64 pixels outside, so the
    // picture comes out fully clear.
    return 1;
}

constexpr const char* kIconNames[] = {"ChevronLeft", "ChevronRight", "Home", "Gear", "Star", "Coin", "Shield",
                                      "Bolt", "Lock", "Back", "Play", "Trophy", "Grid", "Follow", "Hand",
                                      "Phone", "Headset", "Camera", "CameraHeadset", "Globe", "User", "Plus"};
// Compares the count, not the order: a new icon needs its name at the same position as in the
// enum, because IconName indexes by the enum's value.
static_assert(std::size(kIconNames) == static_cast<std::size_t>(Icon::Plus) + 1, "a name for each Icon");

const char* IconName(Icon icon) { return kIconNames[static_cast<int>(icon)]; }

}  // namespace

SpritePtr Panel(Color accent) {
    static std::map<std::tuple<float, float, float, float>, SpritePtr> cache;
    // A new accent inserts a null pointer, which the painting below fills through this reference.
    // The components must match exactly to share a sprite. Alpha is part of the key, although the
    // painter replaces it wherever it uses the accent.
    auto& sprite = cache[{accent.r, accent.g, accent.b, accent.a}];
    if (sprite) return sprite;
    const Color top{0.07f, 0.09f, 0.2f, 0.95f}, bottom{0.02f, 0.03f, 0.09f, 0.97f};
    sprite = PaintSliced({128, 30, [=](float d, float height) {
                              if (d > 0.5f) return WithAlpha(accent, 0);
                              // The rim, then a glow of the accent fading inward over the glass.
                              const float rim = Coverage(std::fabs(d + 2.0f) - 1.6f);
                              // Strongest at the edge and falling by a factor of e every 7 pixels:
                              // 0.32 at d = 0, about 0.12 at -7 and 0.016 at -21.
                              const float glow = 0.32f * std::exp(d / 7.0f);
                              const Color glass = Color::Lerp(bottom, top, height);
                              // Borrowing the glass's own alpha lets the glow change the colour
                              // without making the panel more opaque.
                              Color c = Color::Lerp(glass, WithAlpha(accent, glass.a), glow);
                              // The rim band is solid from about 0.9 to 3.1 pixels inside the
                              // edge, and there it also raises alpha to 1. It comes after the glow
                              // so that it covers it.
                              c = Color::Lerp(c, WithAlpha(accent, 1), rim);
                              c.a *= Coverage(d);
                              return c;
                          }},
                         "Panel");
    return sprite;
}

SpritePtr ButtonFace() {
    static const SpritePtr sprite = PaintSliced({96, 30, [](float d, float height) {
                                                     const float shade = 0.74f + 0.26f * height;
                                                     // The sum is capped at 1, so the line shows most at
                                                     // the bottom, where 0.74 becomes 0.92. At the top
                                                     // the face is already near white and the line
                                                     // disappears.
                                                     const float rim = d > -3.0f ? 0.18f : 0.0f;  // a lighter edge line
                                                     const float light = std::min(1.0f, shade + rim);
                                                     return Color{light, light, light, Coverage(d)};
                                                 }},
                                                "ButtonFace");
    return sprite;
}

SpritePtr Outline() {
    static const SpritePtr sprite = PaintSliced({96, 30, [](float d, float) {
                                                     const float rim = Coverage(std::fabs(d + 2.5f) - 2.0f);
                                                     // Taking the larger value keeps the fill from adding
                                                     // to the rim: alpha is 1 within the band and 0.14 in
                                                     // the middle.
                                                     return Color{1, 1, 1, std::max(rim, 0.14f * Coverage(d))};
                                                 }},
                                                "Outline");
    return sprite;
}

SpritePtr Pill() {
    static const SpritePtr sprite =
        PaintSliced({64, 30, [](float d, float) { return Color{1, 1, 1, Coverage(d)}; }}, "Pill");
    return sprite;
}

SpritePtr Glow() {
    static const SpritePtr sprite = Sprite::Create(Texture2D::SoftSpot(128, Color::white()), {}, {0.5f, 0.5f}, "Glow");
    return sprite;
}

SpritePtr Fade() {
    static const SpritePtr sprite =
        Sprite::Create(Texture2D::VerticalGradient(4, 64, Color::white(), Color{1, 1, 1, 0}), {}, {0.5f, 0.5f}, "Fade");
    return sprite;
}

SpritePtr IconOf(Icon icon) {
    static std::map<Icon, SpritePtr> cache;
    auto& sprite = cache[icon];
    // Painting evaluates the shape 128 × 128 = 16384 times, so it runs only while the entry is
    // still null.
    if (!sprite) sprite = PaintIcon([icon](Vector2 p) { return IconShape(icon, p); }, IconName(icon));
    return sprite;
}

}  // namespace zentara::MenuArt
