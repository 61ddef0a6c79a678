// The pictures of our own house ads: a neon night over a glowing grid, drawn in code, for the
// full-screen panel and the banner strip. The game's name goes on top as UI text.
#pragma once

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
/// The banner strip (about 6.4:1): the same night, the sun off to the right, a cyan frame.
std::shared_ptr<Texture2D> Strip();

}  // namespace platform::HouseAdArt
