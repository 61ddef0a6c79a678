/*
 * Holds the GLSL sources for lit surfaces, sky, effects, UI and full-screen passes. They start
 * without a version line, which ShaderProgram adds. Geometry shaders fix their attribute
 * locations, which the vertex buffers must match, while the sky and blit shaders make their
 * triangle from gl_VertexID and need no buffers. The lens shaders share one distortion function by
 * joining strings.
 */
#include "platform/render/gl/Shaders.h"

#include <string>

namespace platform::gl::shaders {

// The locations match the layout GpuCache uploads: position, normal, uv. Normals have a matrix of
// their own because uneven scaling in uModel would tilt them off the surface.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;   // scale in xy, offset in zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// Five squarings raise the highlight to the 32nd power: 0.9 becomes about 0.034. uLightDir must
// have length 1, as it is used without normalising. The order matters: emission is added after the
// unlit mix so that both kinds of surface show it, the tint then covers light and rim, and fog
// comes last so that tinted surfaces fade too. A density of 0.02 at distance 50 gives 1 - exp(-1),
// about 63% fog. Back faces flip their normal so they are lit from the side seen.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uTint;        // rgb, a = strength
uniform vec3 uLightDir;    // toward the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uUnlit;
uniform float uRim;        // strength of the edge glow
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos - vWorld);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uLightDir), 0.0);
    vec3 halfway = normalize(uLightDir + toEye);
    // Powers by squaring: the software renderer pays dearly for pow() on every pixel.
    float s = max(dot(n, halfway), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    float specular = s * 0.35;
    vec3 lit = base.rgb * (uAmbient + diffuse * uLightColor) + specular * uLightColor;
    vec3 rgb = mix(lit, base.rgb, uUnlit) + uEmission;
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    rgb += uRim * edge * edge * edge * (base.rgb + uEmission);
    rgb = mix(rgb, uTint.rgb, clamp(uTint.a, 0.0, 1.0));
    float fog = 1.0 - exp(-uFogDensity * length(uCameraPos - vWorld));
    rgb = mix(rgb, uFogColor, clamp(fog, 0.0, 1.0));
    fragColor = vec4(rgb, base.a);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so one triangle covers the screen.
// With z equal to w the depth is 1, the far plane, so a depth test must let equal depths pass for
// the sky to show over a buffer cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    // One triangle that covers the viewport. The far plane lies parallel to the screen, so the
    // direction through each pixel is a straight blend of the corners' ones.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The roots make the colour change fastest near the horizon: at h = 0.04 it is already 0.2 of the
// way to the zenith. Stars depend only on the direction's cell, so they stay put as the camera
// turns. About 0.8% of cells pass 0.992, and the excess sets the brightness. Each star is shifted
// by up to 0.15 of a cell, fades to nothing at 1 / 2.2 of a cell, and fades in between heights
// 0.02 and 0.25.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGlow;
uniform vec3 uGround;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * vec3(443.897, 441.423, 437.195));
    p += dot(p, p.yzx + 19.19);
    return fract((p.x + p.y) * p.z);
}
void main() {
    vec3 dir = normalize(vDirection);
    float h = dir.y;
    vec3 rgb = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, sqrt(sqrt(-h)));
    rgb += uGlow * exp(-abs(h) * 18.0);
    // Stars: one candidate per cell of a grid over directions, only above the horizon.
    vec3 cell = floor(dir * 160.0);
    float star = hash(cell);
    if (star > 0.992 && h > 0.02) {
        vec3 centre = (cell + 0.5 + 0.3 * (vec3(hash(cell + 1.0), hash(cell + 2.0), hash(cell + 3.0)) - 0.5)) / 160.0;
        float d = length(dir - normalize(centre)) * 160.0;
        float glow = max(0.0, 1.0 - d * 2.2) * (star - 0.992) / 0.008;
        rgb += vec3(0.85, 0.9, 1.0) * glow * smoothstep(0.02, 0.25, h);
    }
    fragColor = vec4(rgb, 1.0);
}
)";

// There is no model matrix: positions must already be in world space. Here uv is at location 1 and
// colour at 2, unlike the lit layout.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The cutoff of 0.004 lies just above 1/255, so an alpha of one 8-bit step or less is dropped.
// Colour isn't multiplied by alpha here; that is left to the blend state.
const char* const kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor * texture(uMainTex, vUv);
    if (c.a < 0.004) discard;  // the empty corners of sparks and glows cost no blending
    fragColor = c;
}
)";

// The attribute layout is that of the effect shader, but uv passes through without scale or
// offset.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// With a plain white texture the vertex colour comes out unchanged.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// The uv runs to 2 at the far corners, but the part inside the viewport spans exactly 0 to 1. A
// single triangle has no diagonal seam where pixels would be shaded twice.
const char* const kBlitVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is copied along with the colour, which the glow variant below doesn't do.
const char* const kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUv);
}
)";

// Radial lens distortion r' = r (1 + k r^2 + kcube r^3): each pixel at radius r from the image's
// centre shows the source at r'. Radii are normalised so the corners lie at 1 (the picture keeps
// its aspect); what falls outside the source is black, as the rim of a headset's lens. With
// "_fill" 1 the radii are scaled so the corners map onto the source's corners: the bent picture
// covers the whole image, with no rim.
namespace {
// At a corner of a 16:9 image the normalised radius is 1. With k = 0.2 and kcube = 0.1 the factor
// there is 1.3, so uv becomes 0.5 + 0.5 × 1.3 = 1.15, outside the source and black. With uFill at
// 1 the factor is divided by the same 1.3 and the corner lands on 1.0. The lower limit of 1e-3
// keeps that division from meeting zero or a negative number.
const std::string kLensGlsl = R"(
uniform float uK;
uniform float uKcube;
uniform float uAspect;     // width / height of the image
uniform float uFill;       // 1: scaled to cover the image
vec2 lensUv(vec2 p) {
    vec2 c = p - 0.5;
    vec2 n = vec2(c.x * uAspect, c.y) / (0.5 * sqrt(uAspect * uAspect + 1.0));
    float r2 = dot(n, n);
    float f = 1.0 + r2 * (uK + uKcube * sqrt(r2));
    float corner = 1.0 + uK + uKcube;
    return c * f / mix(1.0, max(corner, 1e-3), uFill) + 0.5;
}
vec4 throughLens(sampler2D source, vec2 p) {
    vec2 uv = lensUv(p);
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return vec4(0.0, 0.0, 0.0, 1.0);
    return texture(source, uv);
}
)";
// Strings in one file are initialised in the order they are defined, so kLensGlsl must stay above
// those built from it.
const std::string kLensSource = kLensGlsl + R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = throughLens(uSource, vUv);
}
)";
// The glow is sampled straight, not through the lens: the bright pass has already bent it, and
// bending it again would shift it off its source.
const std::string kLensComposeSource = kLensGlsl + R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uGlow;
uniform vec4 uGlowBox;     // where the lens's box lies in the glow image: offset in xy, size in zw
uniform float uStrength;
uniform float uGlowOn;     // 1: the glow is added and the picture made opaque
out vec4 fragColor;
void main() {
    vec4 c = throughLens(uSource, vUv);
    c.rgb += texture(uGlow, uGlowBox.xy + vUv * uGlowBox.zw).rgb * uStrength;
    fragColor = vec4(c.rgb, mix(c.a, 1.0, uGlowOn));
}
)";
// The threshold step matches the one used for the rest of the frame, so the glow looks alike
// inside and outside a box. It scales the whole colour and so keeps its hue: a peak of 0.9 against
// a threshold of 0.7 leaves 0.2 / 0.9, about 22%. The taps are spaced before bending, so they
// cover what the viewer will see.
const std::string kLensBrightSource = kLensGlsl + R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uToBox;       // from this viewport's 0..1 to the lens's box: offset in xy, scale in zw
uniform vec2 uTexel;       // the bright pass's tap spacing, in the box's 0..1
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec2 p = uToBox.xy + vUv * uToBox.zw;
    vec3 c = throughLens(uSource, p + uTexel * vec2(-1.0, -1.0)).rgb + throughLens(uSource, p + uTexel * vec2(1.0, -1.0)).rgb
           + throughLens(uSource, p + uTexel * vec2(-1.0, 1.0)).rgb + throughLens(uSource, p + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * max(peak - uThreshold, 0.0) / max(peak, 1e-4), 1.0);
}
)";
}  // namespace

// These pointers are set during static initialisation and point into the strings above, which live
// until the program ends. A static object in another source file may be constructed earlier, so it
// must not build a program from them.
const char* const kLensFragment = kLensSource.c_str();
const char* const kLensComposeFragment = kLensComposeSource.c_str();
const char* const kLensBrightFragment = kLensBrightSource.c_str();

// Alpha is written as 1, so a picture with glow is always opaque. The small glow image is
// stretched to full size by its texture filter.
const char* const kComposeFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uGlow;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vUv).rgb + texture(uGlow, vUv).rgb * uStrength, 1.0);
}
)";

}  // namespace platform::gl::shaders
