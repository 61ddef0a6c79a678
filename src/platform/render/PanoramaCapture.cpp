/*
 * Turns a camera's surroundings into one panorama by drawing six square views and looking up every
 * panorama pixel in one of them. A temporary camera renders the faces, and each face keeps its
 * axes next to its pixels. For each pixel the code builds a direction from longitude and latitude,
 * picks the face that looks most nearly that way and blends four of its pixels. Directions and
 * face axes are both relative to the source camera's heading, so the heading itself matters only
 * while the faces are drawn.
 */
#include "platform/render/PanoramaCapture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/FrameCapture.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform::PanoramaCapture {
namespace {

struct Face {
    Vector3 right, up, forward;  // in the heading's frame
    std::vector<std::uint8_t> rgba;  // rows bottom to top
};

// Together the six views must cover every direction. Their order does not matter, because a face
// is later chosen by its computed forward vector and not by its index.
constexpr std::array<Vector3, 6> kFaceAngles{{{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, -90, 0}, {-90, 0, 0}, {90, 0, 0}}};

// Doubles from 64 until a face has at least a quarter of the panorama's width, stopping at 2048:
// width 1000 asks for 250 and gets 256.
int FaceSize(int width) {
    int size = 64;
    while (size < width / 4 && size < 2048) size *= 2;  // a face spans a quarter of the width
    return size;
}

std::array<Face, 6> DrawFaces(Camera& source, int size) {
    GameObject* rig = GameObject::Create("PanoramaCamera");
    auto* eye = rig->AddComponent<Camera>();
    eye->SetEnabled(false);  // drawn only here, never by the frame
    eye->clearFlags = source.clearFlags;
    eye->backgroundColor = source.backgroundColor;
    eye->cullingMask = source.cullingMask;
    eye->nearClipPlane = source.nearClipPlane;
    eye->farClipPlane = source.farClipPlane;
    // A square 90° view reaches exactly as far sideways as forwards (tan 45° = 1). The projection
    // in CaptureTexture depends on this; another angle would leave gaps or overlaps between faces.
    eye->fieldOfView = 90;
    eye->targetTexture = RenderTexture::Create(size, size);
    eye->targetTexture->name = "Panorama face";
    const Quaternion heading = Quaternion::Euler(0, source.transform().eulerAngles().y, 0);
    rig->transform().SetPosition(source.transform().position());

    std::array<Face, 6> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Quaternion turn = Quaternion::Euler(kFaceAngles[i]);
        rig->transform().SetRotation(heading * turn);
        eye->Render();
        // Read takes these by reference and may change them, so each face starts with fresh
        // values.
        int x = 0, y = 0, w = size, h = size;
        // The axes use turn alone, without the heading, to match the directions built in
        // CaptureTexture.
        faces[i] = {turn * Vector3(1, 0, 0), turn * Vector3(0, 1, 0), turn * Vector3(0, 0, 1),
                    FrameCapture::Read(eye->targetTexture.get(), x, y, w, h)};
        // A read of any other size becomes a face of zeros, which Sample shows as black, so
        // indexing by size stays within the buffer.
        if (faces[i].rgba.size() != static_cast<std::size_t>(size) * size * 4) faces[i].rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    }
    Destroy(rig);
    return faces;
}

// With size 64, u = 0.5 gives fx = 31.5, an even mix of columns 31 and 32. At a border the clamp
// repeats the edge pixel and does not blend into the neighbouring face.
void Sample(const Face& face, int size, float u, float v, std::uint8_t* out) {
    // Bilinear between the four pixel centres around (u, v), in pixels.
    const float fx = std::clamp(u * size - 0.5f, 0.0f, size - 1.0f), fy = std::clamp(v * size - 0.5f, 0.0f, size - 1.0f);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, size - 1), y1 = std::min(y0 + 1, size - 1);
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return &face.rgba[(static_cast<std::size_t>(y) * size + x) * 4]; };
    for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y1)[c] * (1 - tx) + at(x1, y1)[c] * tx;
        const float bottom = at(x0, y0)[c] * (1 - tx) + at(x1, y0)[c] * tx;
        out[c] = static_cast<std::uint8_t>(std::lround(bottom * (1 - ty) + top * ty));
    }
    // The panorama is opaque whatever alpha the camera left in its target.
    out[3] = 255;
}

}  // namespace

std::shared_ptr<Texture2D> CaptureTexture(int width, Camera& camera) {
    width = std::max(width, 8);
    const int height = width / 2;
    const int size = FaceSize(width);
    const std::array<Face, 6> faces = DrawFaces(camera, size);

    auto panorama = Texture2D::Create(width, height, TextureFormat::RGB24);
    panorama->name = "Panorama";
    // A column's longitude is the same in every row, so its sine and cosine are worked out once.
    std::vector<float> sinLon(width), cosLon(width);
    for (int x = 0; x < width; ++x) {
        const double lon = ((x + 0.5) / width - 0.5) * 2 * M_PI;  // 0 at the middle column, right is positive
        sinLon[x] = static_cast<float>(std::sin(lon));
        cosLon[x] = static_cast<float>(std::cos(lon));
    }
    auto& pixels = panorama->mutablePixels();
    for (int y = 0; y < height; ++y) {
        const double lat = ((y + 0.5) / height - 0.5) * M_PI;  // rows bottom to top: the last looks up
        const float sinLat = static_cast<float>(std::sin(lat)), cosLat = static_cast<float>(std::cos(lat));
        for (int x = 0; x < width; ++x) {
            const Vector3 d(cosLat * sinLon[x], sinLat, cosLat * cosLon[x]);
            std::size_t best = 0;
            // Lower than any dot product of unit vectors, so the first face always replaces it.
            // The final bestDot is at least about 0.577 (1/√3), which keeps the divisions below
            // away from zero.
            float bestDot = -2;
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const float dot = Vector3::Dot(faces[f].forward, d);
                if (dot > bestDot) bestDot = dot, best = f;
            }
            const Face& face = faces[best];
            // Dividing by the depth along the face's forward axis projects d onto the face, from
            // -1 to 1, which is then mapped to 0 to 1. A direction 45° to the right of forward
            // gives 0.707 / 0.707 = 1, so u = 1, the right edge.
            const float u = (Vector3::Dot(face.right, d) / bestDot + 1) * 0.5f;
            const float v = (Vector3::Dot(face.up, d) / bestDot + 1) * 0.5f;
            Sample(face, size, u, v, &pixels[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    }
    return panorama;
}

std::vector<std::uint8_t> Capture(int width, bool encodeAsJPEG, Camera& camera) {
    auto panorama = CaptureTexture(width, camera);
    return encodeAsJPEG ? ImageConversion::EncodeToJPG(*panorama) : ImageConversion::EncodeToPNG(*panorama);
}

}  // namespace platform::PanoramaCapture
