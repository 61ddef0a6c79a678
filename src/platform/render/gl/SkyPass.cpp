#include "platform/render/gl/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/Shaders.h"

namespace platform::gl {
namespace {

void SetColor(ShaderProgram& p, const char* name, Color c) { glUniform3f(p.Uniform(name), c.r, c.g, c.b); }

}  // namespace

SkyPass::SkyPass() : program_("sky", shaders::kSkyVertex, shaders::kSkyFragment) { glGenVertexArrays(1, &vao_); }

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const CameraMatrices& camera, const SkyPalette& palette) {
    program_.Use();
    // The sky turns with the camera but never moves with it.
    glm::mat4 rotationOnly = camera.view;
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    glm::mat4 inverse = glm::inverse(camera.projection * rotationOnly);
    glUniformMatrix4fv(program_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    SetColor(program_, "uZenith", palette.zenith);
    SetColor(program_, "uHorizon", palette.horizon);
    SetColor(program_, "uGlow", palette.glow);
    SetColor(program_, "uGround", palette.ground);
    // Drawn after the opaque meshes at the far plane: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace platform::gl
