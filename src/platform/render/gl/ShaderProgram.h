// A linked GLSL program with its uniform locations looked up once by name.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace platform::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    /// Compiles and links; a compile or link error stops the program with the GL log.
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    /// -1 when the program has no such active uniform (GL then ignores the write).
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform::gl
