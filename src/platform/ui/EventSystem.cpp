/*
 * Turns a frame's mouse and touch input into handler calls on UI objects. ProcessFrame settles
 * which system is current, and that system hovers, presses and releases each pointer: a hit test
 * finds the topmost graphic, and a walk up its parents finds the object that handles the event. A
 * PointerState carries what the press found over to the release, where the click is decided. The
 * game and a screen overlay have separate pointer maps, so neither disturbs the other's presses.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ScreenTakeover.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

// The nearest object from `start` up its parents with an active, enabled component that
// handles I, and that component.
template <class I>
std::pair<GameObject*, I*> FindHandler(GameObject* start) {
    // Inactive or disabled handlers are passed over, so the event goes on to the next component or
    // parent that can take it.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* handler = dynamic_cast<I*>(c.get()); handler && c->isActiveAndEnabled())
                return {&t->gameObject(), handler};
    return {nullptr, nullptr};
}

// The handler on exactly this object (the release goes back to the object that took the press).
template <class I>
I* HandlerOn(GameObject* go) {
    // Null is a normal argument here: nothing was hovered, selected or pressed before.
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (auto* handler = dynamic_cast<I*>(c.get()); handler && c->isActiveAndEnabled()) return handler;
    return nullptr;
}

GameObject* TopmostAt(Vector2 position) {
    auto hits = EventSystem::RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

}  // namespace

void EventSystem::Awake() {
    if (!current || !current->isActiveAndEnabled()) current = this;
}

// Kept in order of enabling; ProcessFrame takes the front one when it needs a replacement.
void EventSystem::OnEnable() { enabledSystems_.push_back(this); }

void EventSystem::OnDisable() {
    std::erase(enabledSystems_, this);
    // Presses still held are forgotten here, without an OnPointerUp or a click.
    pointers_.clear();
    SetSelectedGameObject(nullptr);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    struct Hit {
        RaycastResult result;
        // Position in the canvas drawing order. sortingOrder alone could not rank hits: an overlay
        // of order 0 is drawn after a camera canvas of order 5, so it has the higher rank and must
        // come first.
        int canvasRank;
    };
    std::vector<Hit> hits;
    const auto canvases = Canvas::RootCanvasesInDrawOrder();
    const bool taken = ScreenTakeover::active();
    for (std::size_t rank = 0; rank < canvases.size(); ++rank) {
        if (taken && !ScreenTakeover::Includes(canvases[rank]->gameObject())) continue;
        const auto graphics = canvases[rank]->GraphicsInDrawOrder();
        for (std::size_t depth = 0; depth < graphics.size(); ++depth) {
            Graphic* g = graphics[depth];
            if (!g->Raycast(screenPosition)) continue;
            hits.push_back({RaycastResult{&g->gameObject(), g, canvases[rank]->sortingOrder, static_cast<int>(depth), screenPosition},
                            static_cast<int>(rank)});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.canvasRank != b.canvasRank ? a.canvasRank > b.canvasRank : a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.result));
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == kMousePointerId) return TopmostAt(Input::mousePosition()) != nullptr;
    // A finger that is not among this frame's touches counts as over nothing.
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return TopmostAt(t.position) != nullptr;
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* previous = selected_.get();
    // Stored before the callbacks run, so a handler that asks for the selection already sees the
    // new object, and selecting that same object again returns at once.
    selected_ = object;
    if (auto* h = HandlerOn<IDeselectHandler>(previous)) h->OnDeselect();
    if (auto* h = HandlerOn<ISelectHandler>(object)) h->OnSelect();
}

void EventSystem::Press(PointerState& p, Vector2 position, bool selects) {
    p.data.position = p.data.pressPosition = position;
    p.data.delta = {};
    p.data.eligibleForClick = true;
    GameObject* top = TopmostAt(position);
    auto [downObject, downHandler] = FindHandler<IPointerDownHandler>(top);
    auto [clickObject, clickHandler] = FindHandler<IPointerClickHandler>(top);
    // A press on empty space, or on something without a select handler above it, finds null and so
    // clears the selection.
    if (selects) SetSelectedGameObject(FindHandler<ISelectHandler>(top).first);
    p.pressed = true;
    p.clickHandler = clickObject;
    // The down and click handlers may sit on different objects, such as a child inside a button.
    // The release goes to the one that took the down event, or to the click object when none did.
    p.data.pointerPress = downObject ? downObject : clickObject;
    if (downHandler) downHandler->OnPointerDown(p.data);
}

void EventSystem::Release(PointerState& p, Vector2 position) {
    // A release whose press was not routed to this state, for instance one that began before an
    // overlay took the screen, ends here.
    if (!p.pressed) return;
    p.pressed = false;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    GameObject* pressedOn = p.data.pointerPress.get();
    // Looked up through the parents again, so pressing a button's label and releasing on its
    // background still resolves to the same button and counts as a click.
    GameObject* releasedOver = FindHandler<IPointerClickHandler>(TopmostAt(position)).first;
    GameObject* clickTarget = p.clickHandler.get();
    // Settled before OnPointerUp, so that handler can already read whether a click follows.
    p.data.eligibleForClick = clickTarget && releasedOver == clickTarget;
    if (auto* up = HandlerOn<IPointerUpHandler>(pressedOn)) up->OnPointerUp(p.data);
    // Checked after OnPointerUp, which may have deactivated the target.
    if (p.data.eligibleForClick && clickTarget->activeInHierarchy())
        if (auto* click = HandlerOn<IPointerClickHandler>(clickTarget)) click->OnPointerClick(p.data);
    p.data.pointerPress.reset();
    p.clickHandler.reset();
}

void EventSystem::Hover(PointerState& p, Vector2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    // Objects are tracked by their enter handler, so moving between two children of one such
    // parent changes nothing and sends no events.
    GameObject* now = FindHandler<IPointerEnterHandler>(TopmostAt(position)).first;
    GameObject* before = p.hovered.get();
    if (now == before) return;
    p.hovered = now;
    // The old object hears its exit before the new one hears its enter, and hovered already names
    // the new one.
    if (auto* exit = HandlerOn<IPointerExitHandler>(before)) exit->OnPointerExit(p.data);
    if (auto* enter = HandlerOn<IPointerEnterHandler>(now)) enter->OnPointerEnter(p.data);
}

void EventSystem::Process() {
    if (ScreenTakeover::active()) {
        // The overlay's own pointers; the game's selection and presses stay as they were.
        Process(overlayPointers_, false);
        return;
    }
    // The next overlay starts with no hover or press left over from the last one.
    overlayPointers_.clear();
    ReleaseLetGo();
    Process(pointers_, true);
}

// A pointer the game pressed may have been let go while an overlay had the screen.
void EventSystem::ReleaseLetGo() {
    for (auto& [id, p] : pointers_) {
        if (!p.pressed) continue;
        if (id == kMousePointerId) {
            // When the button goes up in this very frame, Process handles the release itself. This
            // covers a button that is already up with no event left to report it.
            if (!Input::GetKey(KeyCode::Mouse0) && !Input::GetKeyUp(KeyCode::Mouse0)) Release(p, Input::mousePosition());
            continue;
        }
        // The finger is gone and has no position any more, so the release uses the last one
        // recorded. A touch that ends in this frame is still listed and is left to Process.
        const auto& touches = Input::touches();
        // Copied by name: clang 14, which builds the fuzz targets, cannot capture a structured binding.
        if (std::none_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; }))
            Release(p, p.data.position);
    }
}

void EventSystem::Process(std::map<int, PointerState>& pointers, bool selects) {
    PointerState& mouse = pointers[kMousePointerId];
    mouse.data.pointerId = kMousePointerId;
    const Vector2 mouseAt = Input::mousePosition();
    // Hover runs first, so an object gets its enter event before a press in the same frame.
    Hover(mouse, mouseAt);
    // The mouse alone: a finger is routed as itself, never a second time as the mouse.
    if (Input::GetKeyDown(KeyCode::Mouse0)) Press(mouse, mouseAt, selects);
    // Tested after the press and not as its alternative, so a button that goes down and up within
    // one frame still gives a full click.
    if (Input::GetKeyUp(KeyCode::Mouse0)) Release(mouse, mouseAt);
    for (const Touch& t : Input::touches()) {
        PointerState& p = pointers[t.fingerId];
        p.data.pointerId = t.fingerId;
        switch (t.phase) {
            case TouchPhase::Began: Press(p, t.position, selects); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: Release(p, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Movement only updates the pointer's data; no handler is called for it.
                p.data.delta = t.position - p.data.position;
                p.data.position = t.position;
                break;
        }
    }
}

void EventSystem::ProcessFrame() {
    if (!current || !current->isActiveAndEnabled()) {
        // The current one is gone or switched off: another active one takes over.
        current.reset();
        // With no enabled system, current stays empty and the frame's input goes nowhere.
        if (!enabledSystems_.empty()) current = enabledSystems_.front();
    }
    if (current) current->Process();
}

void EventSystem::ResetForTests() {
    current.reset();
    enabledSystems_.clear();
}

}  // namespace platform
