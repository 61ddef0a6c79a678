// RectTransform: the UI layout of an object, kept beside its Transform. The rectangle follows the
// parent's (the nearest ancestor with a RectTransform, the canvas at the top): anchors are
// fractions of the parent's rectangle, the pivot a fraction of this one, and anchoredPosition
// places the pivot relative to the anchors (interpolated by the pivot). The Transform's local
// scale scales the rectangle about its pivot; its position and rotation play no part.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// Size minus the span between the anchors (with anchors together: the size).
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    RectTransform() { CountAsUi(); }

    /// The object's RectTransform, added if it has none.
    static RectTransform& Of(GameObject& object);

    /// In its own space: the pivot at the origin, unscaled.
    Rect rect() const;
    /// In canvas units from the canvas's lower-left corner, scales applied.
    Rect canvasRect() const;
    /// In screen pixels from the lower-left corner (screen-space canvases; a world-space canvas
    /// gives the bounds of its projection through its event camera, empty without one).
    Rect screenRect() const;
    /// The root canvas this belongs to, or nullptr.
    Canvas* canvas() const;
    /// The unscaled size of the parent's rectangle (the canvas size at the top).
    Vector2 parentSize() const;

    /// Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Stretches over the whole parent with no margins.
    void Stretch();

    /// Maps a point of this rectangle's own space to canvas units, and back.
    Vector2 ToCanvas(Vector2 local) const;
    Vector2 FromCanvas(Vector2 canvasPoint) const;

private:
    struct Frame {
        Vector2 origin;        // where the local origin (the pivot) lies in canvas units
        Vector2 scale{1, 1};   // canvas units per local unit
        Vector2 size;          // unscaled size of the rectangle
    };
    Frame ComputeFrame() const;
    const RectTransform* parentRect() const;
};

}  // namespace platform
