/*
 * Turns a table of simple flag designs into small pictures and a matching list of codes. Draw
 * samples a design at the centre of each pixel, PixelOf picks the colour there, and the results
 * are cached on first use. Codes and Sprites both walk the same table in order, which is what
 * makes one index valid for both lists.
 */
#include "content/Flags.h"

#include <cmath>

#include "platform/math/Color.h"

using namespace platform;

namespace zentara::Flags {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 32;

enum class Pattern {
    HBands,      // colours from top to bottom
    VBands,      // colours from left to right
    Nordic,      // background, cross[, inner cross]
    CentreCross, // background, cross
    Disc,        // background, disc
};

// Every pattern needs at least one colour, and the crosses and the disc need two, since PixelOf
// reads those entries without checking. Because 0 means no canton, a canton cannot be pure black.
struct Design {
    const char* code;
    Pattern pattern;
    std::vector<unsigned> colours;
    unsigned canton = 0;  // a square in the upper-left corner when not 0
};

const Color kNone = Color::clear();

Color Hex(unsigned rgb) { return Color::Hex(rgb); }

// Real flags, simplified to what a 48 × 32 picture of bands, crosses and discs can say.
const std::vector<Design>& Designs() {
    // The position of an entry is its flag index, so inserting, removing or reordering entries
    // changes what stored indices mean; appending at the end does not. Bands are equally wide, and
    // a wider one is made by repeating its colour: "es" lists yellow twice and so fills the middle
    // half. A single colour gives a plain field for a canton to sit on.
    static const std::vector<Design> designs{
        {"de", Pattern::HBands, {0x000000, 0xDD0000, 0xFFCE00}},
        {"fr", Pattern::VBands, {0x0055A4, 0xFFFFFF, 0xEF4135}},
        {"it", Pattern::VBands, {0x009246, 0xFFFFFF, 0xCE2B37}},
        {"es", Pattern::HBands, {0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B}},
        {"gb", Pattern::CentreCross, {0x012169, 0xC8102E}},
        {"us", Pattern::HBands, {0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF, 0xB22234, 0xFFFFFF, 0xB22234}, 0x3C3B6E},
        {"nl", Pattern::HBands, {0xAE1C28, 0xFFFFFF, 0x21468B}},
        {"be", Pattern::VBands, {0x000000, 0xFDDA24, 0xEF3340}},
        {"at", Pattern::HBands, {0xED2939, 0xFFFFFF, 0xED2939}},
        {"ch", Pattern::CentreCross, {0xDA291C, 0xFFFFFF}},
        {"se", Pattern::Nordic, {0x006AA7, 0xFECC00}},
        {"no", Pattern::Nordic, {0xBA0C2F, 0xFFFFFF, 0x00205B}},
        {"dk", Pattern::Nordic, {0xC8102E, 0xFFFFFF}},
        {"fi", Pattern::Nordic, {0xFFFFFF, 0x002F6C}},
        {"is", Pattern::Nordic, {0x02529C, 0xFFFFFF, 0xDC1E35}},
        {"pl", Pattern::HBands, {0xFFFFFF, 0xDC143C}},
        {"ru", Pattern::HBands, {0xFFFFFF, 0x0039A6, 0xD52B1E}},
        {"ua", Pattern::HBands, {0x0057B7, 0xFFD700}},
        {"ie", Pattern::VBands, {0x169B62, 0xFFFFFF, 0xFF883E}},
        {"pt", Pattern::VBands, {0x006600, 0x006600, 0xFF0000, 0xFF0000, 0xFF0000}},
        {"gr", Pattern::HBands, {0x0D5EAF, 0xFFFFFF, 0x0D5EAF, 0xFFFFFF, 0x0D5EAF, 0xFFFFFF, 0x0D5EAF}, 0x0D5EAF},
        {"tr", Pattern::Disc, {0xE30A17, 0xFFFFFF}},
        {"jp", Pattern::Disc, {0xFFFFFF, 0xBC002D}},
        {"kr", Pattern::Disc, {0xFFFFFF, 0xCD2E3A}},
        {"cn", Pattern::HBands, {0xDE2910}, 0xFFDE00},
        {"in", Pattern::HBands, {0xFF9933, 0xFFFFFF, 0x138808}},
        {"br", Pattern::Disc, {0x009C3B, 0xFFDF00}},
        {"ar", Pattern::HBands, {0x74ACDF, 0xFFFFFF, 0x74ACDF}},
        {"mx", Pattern::VBands, {0x006847, 0xFFFFFF, 0xCE1126}},
        {"ca", Pattern::VBands, {0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000}},
        {"au", Pattern::HBands, {0x00008B}, 0xCC0000},
        {"nz", Pattern::HBands, {0x00247D}, 0xCC142B},
        {"ng", Pattern::VBands, {0x008751, 0xFFFFFF, 0x008751}},
        {"eg", Pattern::HBands, {0xCE1126, 0xFFFFFF, 0x000000}},
        {"cl", Pattern::HBands, {0xFFFFFF, 0xD52B1E}, 0x0039A6},
        {"co", Pattern::HBands, {0xFCD116, 0xFCD116, 0x003893, 0xCE1126}},
        {"pe", Pattern::VBands, {0xD91023, 0xFFFFFF, 0xD91023}},
        {"ve", Pattern::HBands, {0xFFCC00, 0x00247D, 0xCF142B}},
        {"hu", Pattern::HBands, {0xCD2A3E, 0xFFFFFF, 0x436F4D}},
        {"cz", Pattern::HBands, {0xFFFFFF, 0xD7141A}, 0x11457E},
        {"ro", Pattern::VBands, {0x002B7F, 0xFCD116, 0xCE1126}},
        {"bg", Pattern::HBands, {0xFFFFFF, 0x00966E, 0xD62612}},
        {"hr", Pattern::HBands, {0xFF0000, 0xFFFFFF, 0x171796}},
        {"th", Pattern::HBands, {0xA51931, 0xF4F5F8, 0x2D2A4A, 0x2D2A4A, 0xF4F5F8, 0xA51931}},
        {"vn", Pattern::Disc, {0xDA251D, 0xFFFF00}},
        {"id", Pattern::HBands, {0xFF0000, 0xFFFFFF}},
        {"ph", Pattern::HBands, {0x0038A8, 0xCE1126}, 0xFFFFFF},
        {"sg", Pattern::HBands, {0xEF3340, 0xFFFFFF}},
        {"lt", Pattern::HBands, {0xFDB913, 0x006A44, 0xC1272D}},
        {"lv", Pattern::HBands, {0x9E3039, 0xFFFFFF, 0x9E3039}},
        {"ee", Pattern::HBands, {0x0072CE, 0x000000, 0xFFFFFF}},
    };
    return designs;
}

// Splits 0..1 into equal parts, one per colour: with three colours, 0.5 gives 1.5, cut to index 1.
// The minimum keeps a fraction of exactly 1 in the last band. The list must not be empty, or n - 1
// wraps around to a huge number.
Color Band(const std::vector<unsigned>& colours, float fraction) {
    const auto n = colours.size();
    const auto index = std::min(n - 1, static_cast<std::size_t>(fraction * static_cast<float>(n)));
    return Hex(colours[index]);
}

// x from the left, y from the top, both in 0..1.
Color PixelOf(const Design& d, float x, float y) {
    const Color bg = Hex(d.colours[0]);
    // Tested before the pattern so that the canton covers it. It takes 19 of the 48 columns and
    // the upper 16 of the 32 rows.
    if (d.canton && x < 0.4f && y < 0.5f) return Hex(d.canton);
    switch (d.pattern) {
        case Pattern::HBands: return Band(d.colours, y);
        case Pattern::VBands: return Band(d.colours, x);
        case Pattern::Nordic: {
            // The upright sits left of the centre, at 0.36 of the width. Its limits differ from
            // those of the crossbar because x and y are fractions of unequal sides: 0.16 of 48 and
            // 0.24 of 32 both come to 7.68 pixels, so the arms look equally thick.
            const float cx = std::fabs(x - 0.36f), cy = std::fabs(y - 0.5f);
            // The inner cross lies wholly within the outer one, so it has to be tested first or it
            // would never show.
            if (d.colours.size() > 2 && (cx < 0.04f || cy < 0.06f)) return Hex(d.colours[2]);
            if (cx < 0.08f || cy < 0.12f) return Hex(d.colours[1]);
            return bg;
        }
        case Pattern::CentreCross: {
            const float cx = std::fabs(x - 0.5f), cy = std::fabs(y - 0.5f);
            // Two overlapping bars, each limited in length as well as thickness, so the cross
            // stops short of the edges.
            return (cx < 0.09f && cy < 0.36f) || (cy < 0.13f && cx < 0.3f) ? Hex(d.colours[1]) : bg;
        }
        case Pattern::Disc: {
            // The factor 1.5 is 48 / 32 and puts x in units of the height, so the disc is round
            // and not an ellipse. Its radius is 0.3 of the height, about 9.6 pixels, as 0.3
            // squared is 0.09.
            const float dx = (x - 0.5f) * 1.5f, dy = y - 0.5f;
            return dx * dx + dy * dy < 0.09f ? Hex(d.colours[1]) : bg;
        }
    }
    // Reached only if the pattern holds a value outside the enum.
    return kNone;
}

std::shared_ptr<Sprite> Draw(const Design& d) {
    auto texture = Texture2D::Create(kWidth, kHeight, d.code);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            // Texture rows go bottom to top; designs read from the top.
            const float x = (static_cast<float>(px) + 0.5f) / kWidth;
            // Row 0 is the bottom one and gives y = 0.984; row 31 gives 0.016. The half-pixel step
            // keeps both coordinates strictly inside 0..1.
            const float y = 1.0f - (static_cast<float>(py) + 0.5f) / kHeight;
            texture->SetPixel(px, py, PixelOf(d, x, y));
        }
    return Sprite::Create(texture, {}, {0.5f, 0.5f}, d.code);
}

}  // namespace

const std::vector<std::string>& Codes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const Design& d : Designs()) out.emplace_back(d.code);
        return out;
    }();
    return codes;
}

const std::vector<std::shared_ptr<Sprite>>& Sprites() {
    // The first call draws the whole table, 1536 pixels per flag, so it costs far more than later
    // ones.
    static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
        std::vector<std::shared_ptr<Sprite>> out;
        for (const Design& d : Designs()) out.push_back(Draw(d));
        return out;
    }();
    return sprites;
}

// This picture is kept out of Sprites and has no index, so a caller holding -1 must ask for it
// here.
std::shared_ptr<Sprite> UnknownFlag() {
    static const std::shared_ptr<Sprite> sprite = Sprite::Create(
        Texture2D::Checker(kWidth, kHeight, 8, Color::Hex(0x505060), Color::Hex(0x707080)), {}, {0.5f, 0.5f}, "unknown");
    return sprite;
}

// A linear search for an exact, case-sensitive match: "de" gives 0, while "DE" or an empty string
// gives -1. The result must be checked before it is used as an index.
int IndexOf(const std::string& code) {
    const auto& codes = Codes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

}  // namespace zentara::Flags
