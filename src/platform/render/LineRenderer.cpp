/*
 * Edits and reads the line's points with checked indices and converts them to world space on
 * request.
 */
#include "platform/render/LineRenderer.h"

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

namespace platform {

// A negative count is taken as 0; cast directly to size_t it would become a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer: SetPosition(" + std::to_string(index) + ") on a line of " + std::to_string(positionCount()) +
                     " points is ignored");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index gives a default point without a message.
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    // Uses the transform as it is now, so the result goes stale once the object moves.
    for (Vector3 p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

}  // namespace platform
