// The GLSL sources of the renderer's programs (GLSL 3.30 core; the version line is added).
#pragma once

namespace platform::gl::shaders {

/// Meshes: one directional light plus ambient, colour, emission, a texture with offset and
/// scale, "_TintColor" blended by its alpha, distance fog toward the horizon colour.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// The procedural sky: a gradient from the horizon to the zenith, a glow band and stars.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Lines and particles: world-space vertices with colour and texture coordinates.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
/// UI: vertices with colour and texture coordinates through one matrix (screen or world).
extern const char* const kUiVertex;
extern const char* const kUiFragment;
/// Full-screen copies: plain, and the radial lens distortion with "_k" and "_kcube".
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;
extern const char* const kLensFragment;
/// The frame's last pass: the 3D image with its glow added ("uSource", "uGlow" × "uStrength"),
/// and a lens's box of it seen through the lens with the glow of that box.
extern const char* const kComposeFragment;
extern const char* const kLensComposeFragment;
/// The glow's bright parts of a box that a lens will show, taken through the lens.
extern const char* const kLensBrightFragment;

}  // namespace platform::gl::shaders
