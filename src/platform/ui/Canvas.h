// Canvas: the root of a UI tree. Overlay canvases cover the screen and are drawn over every
// camera; camera canvases (ScreenSpaceCamera) cover the viewport of their worldCamera and are
// drawn inside the image of every camera whose culling mask has their layer, over its scene
// (each eye of a split screen shows its own copy, bent by its lens); world-space canvases are
// rectangles in the scene at their object's transform, 1 canvas unit = 1 world unit before the
// object's scale.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws on top and receives pointers first.
    int sortingOrder = 0;
    /// The camera of a ScreenSpaceCamera canvas, and the event camera of a WorldSpace one
    /// (Camera::main when unset).
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    /// Screen pixels per canvas unit (the CanvasScaler beside it, else 1); 1 in world space.
    float scaleFactor() const;
    /// The screen pixels a screen-space canvas covers: the screen for an overlay, its camera's
    /// viewport (the whole screen without a camera) for a camera canvas.
    Rect screenArea() const;
    /// Size in canvas units: the screen over the scale factor, or the RectTransform's size in world space.
    Vector2 size() const;
    /// No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    /// The camera that sees it for pointer events; nullptr for overlays.
    Camera* eventCamera() const;
    /// Where a screen point (pixels) falls on the canvas, in canvas units from its lower-left
    /// corner; false when it misses (a world-space canvas seen edge-on, from behind, or without a camera).
    bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const;
    /// A canvas point in the world (world space; screen-space canvases give x, y in pixels and z 0).
    Vector3 CanvasToWorldPoint(Vector2 canvasPoint) const;

    /// Drawn graphics of this canvas's tree, back to front (hierarchy order; nested canvases
    /// are included where they sit).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// Active root canvases, back to front: camera and world canvases, then overlays, each by sortingOrder.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void Awake() override;
};

}  // namespace platform
