// What the pointers can hit, kept for the EventSystem between frames: the graphics of each root
// canvas in draw order, valid while the hierarchy stands still, and a print of everything else
// a hit test reads (layout fields, scales, canvas sizes and orders), so that a pointer that
// stayed put over a UI that did not change need not be tested again. Internal to the UI.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {
class Canvas;
class CanvasScaler;
class Graphic;
class RectTransform;
}  // namespace platform

namespace platform::detail {

class PointerTargets {
public:
    static PointerTargets& Get();

    /// The canvas's graphics back to front, as Canvas::GraphicsInDrawOrder lists them; valid
    /// until the hierarchy next changes.
    const std::vector<Graphic*>& GraphicsOf(const Canvas& canvas);
    /// Fills `out` with everything besides the hierarchy and the pointer that the hit tests of
    /// this frame read. False when that cannot be told this cheaply (a world-space canvas that
    /// can be hit, which moves with its camera; an overlay panel holding the screen): test
    /// every frame then.
    bool Print(std::vector<float>& out);

private:
    struct Entry {
        const Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<const RectTransform*> layout;  // every rectangle the graphics' rectangles follow
        const CanvasScaler* scaler = nullptr;      // the canvas's own, if it has one
    };
    Entry& EntryOf(const Canvas& canvas);

    std::uint64_t stamp_ = 0;
    bool filled_ = false;
    std::deque<Entry> entries_;  // a deque: references handed out stay valid as it grows
};

}  // namespace platform::detail
