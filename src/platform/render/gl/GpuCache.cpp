/*
 * Keeps one GPU copy per mesh and texture and hands out its GL names, uploading only when needed.
 * MeshFor and TextureFor find the entry by the asset's address, check through the weak handle that
 * it still belongs to the same asset, and compare versions before refilling it. Sweep later frees
 * the entries whose assets are gone. All of this, the destructor included, needs the GL context
 * current.
 */
#include "platform/render/gl/GpuCache.h"

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform::gl {
namespace {

// Clearing the struct afterwards leaves no deleted name behind that a second call or a new upload
// could use.
void FreeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

// Interleaved position, normal, uv: the layout of the lit shader's attributes 0, 1, 2.
void Upload(const Mesh& mesh, GpuMesh& gpu) {
    // The names are made once per entry; later uploads refill the same buffers, so the vertex
    // array stays usable.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        // Vertices beyond the end of the normals or uv list get an upward normal or uv (0, 0), so
        // every vertex fills its 8 floats.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 1, 0};
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer bound while it is active, so this must come after
    // binding the array and before unbinding it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    // One vertex takes 32 bytes: position at 0, normal at 12, uv at 24. The offsets below must
    // change together with the order of the insert above.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    const MeshBounds bounds = mesh.bounds();
    gpu.centre[0] = bounds.center.x;
    gpu.centre[1] = bounds.center.y;
    gpu.centre[2] = bounds.center.z;
    // The length of the extents: (1, 2, 2) gives 3, which reaches the corners of a box with those
    // half sizes.
    gpu.radius = bounds.extents.magnitude();
}

// Fills the texture's storage (in place when its size is unchanged) and sets its sampling. Without
// smaller copies a filtered texture samples its full size only, which is all a draw at its own size
// or larger ever reads.
void UploadTexture(const Texture& texture, GLuint id, bool sameSize, bool smallerCopies) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The engine keeps rows bottom to top, which is GL's own order.
    const void* pixels = texture.pixels().empty() ? nullptr : texture.pixels().data();
    // Refilling in place needs storage of the same size and real pixels. With null, glTexImage2D
    // only allocates, leaving the contents undefined.
    if (sameSize && pixels)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Unpack state belongs to the whole context, so GL's default goes back for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Smaller copies keep tiled floors and stripes from shimmering in the distance.
    const bool point = texture.filterMode == FilterMode::Point;
    const bool trilinear = texture.filterMode == FilterMode::Trilinear;
    const bool mipmaps = !point && smallerCopies;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its smaller levels makes it incomplete, and it samples
    // as black. So the filter must follow what was really built; GL_LINEAR also ignores levels
    // left over from an earlier upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : !mipmaps ? GL_LINEAR : trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GpuCache::~GpuCache() {
    for (auto& [key, entry] : meshes_) FreeMesh(entry.gpu);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
    if (white_) glDeleteTextures(1, &white_);
}

// The mesh must not be null. The returned reference stays good while other entries are added,
// since the map doesn't move its elements, but ends when Sweep erases the entry.
const GpuMesh& GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    MeshEntry& entry = meshes_[mesh.get()];
    if (entry.asset.expired() || entry.asset.lock() != mesh) {
        entry.asset = mesh;
        // Version 0 stands for nothing uploaded yet, which relies on a live asset's version never
        // being 0. The old GL names are kept and refilled.
        entry.version = 0;
    }
    if (entry.version != mesh->version()) {
        Upload(*mesh, entry.gpu);
        entry.version = mesh->version();
    }
    return entry.gpu;
}

GLuint GpuCache::TextureFor(const std::shared_ptr<const Texture>& texture, bool smallerCopies) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return WhiteTexture();
    // A render texture without an image yet returns 0 here and falls through to an ordinary upload
    // of its pixels.
    if (renderTextureImage && dynamic_cast<const RenderTexture*>(texture.get()))
        if (GLuint image = renderTextureImage(*texture)) return image;
    TextureEntry& entry = textures_[texture.get()];
    if (entry.asset.expired() || entry.asset.lock() != texture) {
        entry.asset = texture;
        entry.version = 0;
        entry.width = entry.height = 0;
        entry.mipmapped = false;
    }
    if (!entry.id) glGenTextures(1, &entry.id);
    const bool stale = entry.version != texture->version();
    // A texture first asked for without smaller copies is uploaded again, even at the same
    // version, once a caller wants them. The reverse costs nothing: the copy with mipmaps serves
    // both.
    if (stale || (smallerCopies && !entry.mipmapped)) {
        const bool sameSize = entry.width == texture->width() && entry.height == texture->height();
        UploadTexture(*texture, entry.id, sameSize, smallerCopies);
        entry.version = texture->version();
        entry.width = texture->width();
        entry.height = texture->height();
        // This records the request, not the result: a Point texture builds no mipmaps, yet is
        // marked so that the next call doesn't upload it again.
        entry.mipmapped = smallerCopies;
    }
    return entry.id;
}

GLuint GpuCache::WhiteTexture() {
    if (!white_) {
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // GL's default minifying filter expects mipmaps, which this single level lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GpuCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            FreeMesh(it->second.gpu);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl
