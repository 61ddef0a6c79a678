/*
 * Builds GLSL programs from a vertex and a fragment source, and owns the resulting GL name. Each
 * source is compiled behind a shared version header, then both are linked; any failure logs the
 * driver's message and aborts, so a constructed program is a linked one. Moving hands over the
 * name together with its cached uniform locations.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace platform::gl {
namespace {

// Shaders are built in; a failure is a programming error, so it stops with the driver's log.
[[noreturn]] void Fail(const char* name, const char* stage, const std::string& log) {
    Log::Fatal(std::string("shader ") + name + ": " + stage + " failed:\n" + log);
    std::abort();
}

// The shaders are written in the common ground of GLSL 3.30 and GLSL ES 3.00 (WebGL2), which
// needs its precision said.
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

// The version line must come before any other code, so the header is the first of the two strings
// GL joins. The sources themselves must therefore carry no version line.
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* sources[] = {kShaderHeader, source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Fail(name, type == GL_VERTEX_SHADER ? "vertex compile" : "fragment compile", log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Fail(name, "link", log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

// The source is left with name 0, so its destructor deletes nothing.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        // Locations are only valid for the program they were asked of, so they move with its name.
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

// A -1 is cached as well, so a missing uniform is asked for only once. The lookup works on any
// linked program, but writing the value needs Use first.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform::gl
