/*
 * Turns the bright parts of a finished frame into a soft glow and writes the final picture. Build
 * extracts what exceeds the threshold into small_[0], blurs it sideways into small_[1], then
 * vertically back into small_[0]. Compose samples that result, so Build must have run first
 * whenever glow is wanted. In both steps the lens boxes are drawn after the frame and replace its
 * pixels. Both steps switch off depth test, culling, scissor and blending and leave them off.
 */
#include "platform/render/gl/GlowPass.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

// Boxes that stay inside the image and never overlap cover it exactly when their areas add up to
// its area, so no pixel has to be tracked. Two boxes of 960 × 1080 side by side in 1920 × 1080
// give 1036800 each, together 2073600, the whole image. Build and Compose skip drawing the frame
// when this holds, as the lenses would paint over all of it.
bool LensesCover(const std::vector<LensView>& lenses, int width, int height) {
    long area = 0;
    for (size_t i = 0; i < lenses.size(); ++i) {
        const LensView& a = lenses[i];
        if (a.x < 0 || a.y < 0 || a.x + a.width > width || a.y + a.height > height) return false;
        for (size_t j = i + 1; j < lenses.size(); ++j) {
            const LensView& b = lenses[j];
            // Strict comparisons let boxes share an edge: with one ending at x = 960 and the next
            // starting there, 960 < 960 is false.
            if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height) return false;
        }
        area += static_cast<long>(a.width) * a.height;
    }
    return area == static_cast<long>(width) * height;
}

GlowPass::GlowPass()
    : bright_("glow bright", shaders::kBlitVertex, kBrightFragment),
      lensBright_("glow bright through a lens", shaders::kBlitVertex, shaders::kLensBrightFragment),
      blur_("glow blur", shaders::kBlitVertex, kBlurFragment),
      copy_("frame copy", shaders::kBlitVertex, shaders::kBlitFragment),
      compose_("frame compose", shaders::kBlitVertex, shaders::kComposeFragment),
      lensCompose_("frame compose through a lens", shaders::kBlitVertex, shaders::kLensComposeFragment) {
    glGenVertexArrays(1, &vao_);
}

GlowPass::~GlowPass() { glDeleteVertexArrays(1, &vao_); }

void GlowPass::DrawFullScreen() {
    // The corners come from gl_VertexID alone, but a core profile still needs a vertex array bound
    // to draw, hence this one without attributes.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlowPass::UseLens(ShaderProgram& program, const LensView& lens) {
    // glUniform writes to the program in use, so this comes first. The program stays in use, and
    // callers set their remaining uniforms afterwards.
    program.Use();
    glUniform1f(program.Uniform("uK"), lens.k);
    glUniform1f(program.Uniform("uKcube"), lens.kcube);
    glUniform1f(program.Uniform("uAspect"), static_cast<float>(lens.width) / std::max(1, lens.height));
    glUniform1f(program.Uniform("uFill"), lens.fill);
    glUniform1i(program.Uniform("uSource"), 0);
}

void GlowPass::Build(const RenderTarget& frame, float threshold, const std::vector<LensView>& lenses) {
    const int fw = frame.width(), fh = frame.height();
    // A 1920 × 1080 frame gives 240 × 135. A side under 8 pixels would divide to 0, so each is
    // held at 1 or more.
    const int w = std::max(1, fw / kScale), h = std::max(1, fh / kScale);
    small_[0].Ensure(w, h);
    small_[1].Ensure(w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    small_[0].Bind();
    if (!LensesCover(lenses, fw, fh)) {
        bright_.Use();
        // The taps sit two frame pixels either side of the centre. In an 8-pixel block centred at
        // 4 they land at 2 and 6, on pixel borders, so each bilinear fetch averages four pixels.
        glUniform2f(bright_.Uniform("uTexel"), 2.0f / fw, 2.0f / fh);
        glUniform1f(bright_.Uniform("uThreshold"), threshold);
        glBindTexture(GL_TEXTURE_2D, frame.colorTexture());
        DrawFullScreen();
    }
    // A lens's box: the small pixels over it, each tapped where the lens will show the camera.
    const float sx = static_cast<float>(fw) / w, sy = static_cast<float>(fh) / h;
    for (const LensView& lens : lenses) {
        // Edges round outward so partly covered small pixels are drawn too. At a scale of 8, a box
        // from 100 to 600 takes small pixels 12 to 75. That viewport starts at 96, so uToBox gets
        // the offset (96 - 100) / 500 = -0.008 and the scale 504 / 500 = 1.008.
        const int x0 = static_cast<int>(std::floor(lens.x / sx)), y0 = static_cast<int>(std::floor(lens.y / sy));
        const int x1 = static_cast<int>(std::ceil((lens.x + lens.width) / sx));
        const int y1 = static_cast<int>(std::ceil((lens.y + lens.height) / sy));
        if (x1 <= x0 || y1 <= y0) continue;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        UseLens(lensBright_, lens);
        glUniform4f(lensBright_.Uniform("uToBox"), (x0 * sx - lens.x) / lens.width, (y0 * sy - lens.y) / lens.height,
                    (x1 - x0) * sx / lens.width, (y1 - y0) * sy / lens.height);
        glUniform2f(lensBright_.Uniform("uTexel"), 2.0f / lens.width, 2.0f / lens.height);
        glUniform1f(lensBright_.Uniform("uThreshold"), threshold);
        glBindTexture(GL_TEXTURE_2D, lens.source);
        DrawFullScreen();
    }
    // The lens loop may have left the viewport on one box; the blur must run over the whole small
    // image.
    glViewport(0, 0, w, h);

    blur_.Use();
    // A texture can't be sampled while it is being drawn into, so the two axes alternate between
    // the images. Two passes of five fetches stand in for a full square kernel.
    small_[1].Bind();
    glUniform2f(blur_.Uniform("uStep"), 1.0f / w, 0);
    glBindTexture(GL_TEXTURE_2D, small_[0].colorTexture());
    DrawFullScreen();
    small_[0].Bind();
    glUniform2f(blur_.Uniform("uStep"), 0, 1.0f / h);
    glBindTexture(GL_TEXTURE_2D, small_[1].colorTexture());
    DrawFullScreen();
}

void GlowPass::Compose(const RenderTarget& frame, const std::vector<LensView>& lenses, bool glow, float strength) {
    const int fw = frame.width(), fh = frame.height();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Without glow the glow's sampler still has a picture to look at (WebGL warns of an empty
    // unit), weighed by nothing.
    glBindTexture(GL_TEXTURE_2D, glow ? small_[0].colorTexture() : frame.colorTexture());
    glActiveTexture(GL_TEXTURE0);
    if (!LensesCover(lenses, fw, fh)) {
        glViewport(0, 0, fw, fh);
        if (glow) {
            compose_.Use();
            glUniform1i(compose_.Uniform("uSource"), 0);
            glUniform1i(compose_.Uniform("uGlow"), 1);
            glUniform1f(compose_.Uniform("uStrength"), strength);
        } else {
            copy_.Use();
        }
        glBindTexture(GL_TEXTURE_2D, frame.colorTexture());
        DrawFullScreen();
    }
    // Blending is off, so each box simply replaces the frame's pixels beneath it.
    for (const LensView& lens : lenses) {
        glViewport(lens.x, lens.y, lens.width, lens.height);
        UseLens(lensCompose_, lens);
        glUniform1i(lensCompose_.Uniform("uGlow"), 1);
        // The glow image spans the whole frame, so the box is passed as fractions of it: x = 960
        // and width 960 in a 1920 frame give offset 0.5 and size 0.5.
        glUniform4f(lensCompose_.Uniform("uGlowBox"), static_cast<float>(lens.x) / fw, static_cast<float>(lens.y) / fh,
                    static_cast<float>(lens.width) / fw, static_cast<float>(lens.height) / fh);
        glUniform1f(lensCompose_.Uniform("uStrength"), glow ? strength : 0.0f);
        glUniform1f(lensCompose_.Uniform("uGlowOn"), glow ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, lens.source);
        DrawFullScreen();
    }
    // Other code, such as the texture uploads in GpuCache, binds without choosing a unit, so unit
    // 0 is made active again.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, fw, fh);
}

}  // namespace platform::gl
