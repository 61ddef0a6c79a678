// A stream of coloured, textured vertices (position, uv, colour) rebuilt every draw: lines,
// particles, sprites and the UI go through it as triangles.
#pragma once

#include <epoxy/gl.h>

#include <vector>

namespace platform::gl {

struct BatchVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class VertexBatch {
public:
    VertexBatch();
    ~VertexBatch();
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;

    std::vector<BatchVertex>& vertices() { return vertices_; }
    /// Two triangles a-b-c, a-c-d.
    void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    /// Uploads and draws the vertices as triangles (with the bound program and texture), then empties.
    void Flush();
    bool empty() const { return vertices_.empty(); }

private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<BatchVertex> vertices_;
};

}  // namespace platform::gl
