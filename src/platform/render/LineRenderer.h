// A polyline drawn as a camera-facing strip through its points, with widths and colours blended
// from start to end. Points are in world space, or in the object's space when useWorldSpace is off.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with zero points or drops the last ones.
    void SetPositionCount(int count);
    /// An index outside 0..positionCount-1 is ignored (with a message).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    /// The points in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;
    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(Color start, Color end) { startColor = start; endColor = end; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace platform
