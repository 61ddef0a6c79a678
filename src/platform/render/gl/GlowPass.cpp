/*
 * Runs three small programs over a full-screen triangle: one keeps what exceeds the threshold in
 * small_[0], one blurs it across into small_[1] and then vertically back into small_[0], and one
 * adds the result to the frame. Two small images are needed because a pass must not sample the
 * image it draws into. The order in Apply matters, since each step reads what the one before it
 * wrote.
 */
#include "platform/render/gl/GlowPass.h"

#include <algorithm>

#include "platform/render/gl/Shaders.h"

namespace platform::gl {
namespace {

// The glow is worked out at an eighth of the frame's size: blurred there, it spreads wide for
// little work (the software renderer pays for every pixel and every pass).
constexpr int kScale = 8;

// Four bilinear taps spread over an 8 × 8 block of the full image, so thin bright lines still count.
const char* const kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;       // one pixel of the source
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb
           + texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * max(peak - uThreshold, 0.0) / max(peak, 1e-4), 1.0);
}
)";

// A 9-tap Gaussian along one axis, in five bilinear fetches.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;        // one pixel along the blur's axis
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227027;
    c += (texture(uSource, vUv + uStep * 1.384615).rgb + texture(uSource, vUv - uStep * 1.384615).rgb) * 0.316216;
    c += (texture(uSource, vUv + uStep * 3.230769).rgb + texture(uSource, vUv - uStep * 3.230769).rgb) * 0.070270;
    fragColor = vec4(c, 1.0);
}
)";

// With GL_ONE, GL_ONE blending the alpha of 1 also adds up, so the frame's 8-bit alpha saturates
// at 1.
const char* const kAddFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vUv).rgb * uStrength, 1.0);
}
)";

}  // namespace

GlowPass::GlowPass()
    : bright_("glow bright", shaders::kBlitVertex, kBrightFragment),
      blur_("glow blur", shaders::kBlitVertex, kBlurFragment),
      add_("glow add", shaders::kBlitVertex, kAddFragment) {
    glGenVertexArrays(1, &vao_);
}

GlowPass::~GlowPass() { glDeleteVertexArrays(1, &vao_); }

void GlowPass::DrawFullScreen() {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlowPass::Apply(const RenderTarget& frame, float strength, float threshold) {
    // A 1920 × 1080 frame gives 240 × 135; a frame under 8 pixels on a side would divide to 0 and
    // is held at 1.
    const int w = std::max(1, frame.width() / kScale), h = std::max(1, frame.height() / kScale);
    small_[0].Ensure(w, h);
    small_[1].Ensure(w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Apply sets no uSource: a sampler uniform starts at 0, so the images are bound on unit 0.
    glActiveTexture(GL_TEXTURE0);

    small_[0].Bind();
    bright_.Use();
    // The taps sit two source pixels from the centre, on pixel corners when the size divides by 8,
    // so each bilinear fetch averages 2 × 2 pixels.
    glUniform2f(bright_.Uniform("uTexel"), 2.0f / frame.width(), 2.0f / frame.height());
    // At a threshold of 0.6, a colour peaking at 0.8 keeps 0.2 / 0.8, a quarter of itself; one
    // peaking at 0.6 turns black.
    glUniform1f(bright_.Uniform("uThreshold"), threshold);
    glBindTexture(GL_TEXTURE_2D, frame.colorTexture());
    DrawFullScreen();

    blur_.Use();
    small_[1].Bind();
    glUniform2f(blur_.Uniform("uStep"), 1.0f / w, 0);
    glBindTexture(GL_TEXTURE_2D, small_[0].colorTexture());
    DrawFullScreen();
    small_[0].Bind();
    glUniform2f(blur_.Uniform("uStep"), 0, 1.0f / h);
    glBindTexture(GL_TEXTURE_2D, small_[1].colorTexture());
    DrawFullScreen();

    // Bind also brings back the full-size viewport after the small passes.
    frame.Bind();
    add_.Use();
    glUniform1f(add_.Uniform("uStrength"), strength);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, small_[0].colorTexture());
    DrawFullScreen();
    glDisable(GL_BLEND);
}

}  // namespace platform::gl
