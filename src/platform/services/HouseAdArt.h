// The pictures of our own house ads: a neon night over a glowing grid, drawn in code, for the
// full-screen panel (its short "video": the grid rushing toward the viewer, robots flying over
// it) and the banner strip. The names go on top as UI text: the full-screen ad shows this game,
// the banner the studio's other games.
#pragma once

#include <array>
#include <memory>

#include "platform/render/Texture.h"

namespace platform::HouseAdArt {

inline constexpr const char* kGameName = "VR AR ZENTARA";
inline constexpr const char* kTagline = "LOOK. AIM. DESTROY THE ROBOTS.";
inline constexpr Color kNeonCyan{0.2f, 0.95f, 1.0f, 1};
inline constexpr Color kNeonMagenta{1.0f, 0.2f, 0.85f, 1};

/// The full-screen poster (16:9): a sky that deepens upward, a striped neon sun on the
/// horizon and a magenta grid running toward it. Made once, then shared.
std::shared_ptr<Texture2D> Poster();
/// The frames of the poster's loop: frame i has the grid moved i / kPosterFrames of a square
/// toward the viewer, so the frames in turn loop without a seam. Each is made on its first call.
inline constexpr int kPosterFrames = 12;
std::shared_ptr<Texture2D> PosterFrame(int i);
/// A flying robot for the video: a dark orb with a cyan rim and a magenta eye, on clear.
std::shared_ptr<Texture2D> Robot();
/// The banner strip (about 6.4:1): the same night, the sun off to the right, a cyan frame.
std::shared_ptr<Texture2D> Strip();

/// The studio's other games the banner advertises, with the setting that holds each store page.
struct SiblingGame {
    const char* name;
    const char* pageSetting;
};
inline constexpr std::array<SiblingGame, 4> kSiblingGames{{
    {"KAVRIK", "pages.kavrikStorePage"},
    {"FYRLON", "pages.fyrlonStorePage"},
    {"GRIMBAL", "pages.grimbalStorePage"},
    {"SOLVANE", "pages.solvaneStorePage"},
}};
inline constexpr const char* kSiblingTagline = "MORE GAMES FROM OUR STUDIO";

}  // namespace platform::HouseAdArt
