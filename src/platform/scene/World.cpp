/*
 * Keeps all game objects in one process-wide state and runs the lifecycle hooks of their
 * components. Attaching and activating both lead to Refresh, which compares what a component
 * should be with what it was last told and fires only the difference. Destruction takes two steps:
 * DestroyNow runs the closing hooks and marks things dead, then FreeRemoved drops the pointers and
 * frees the memory, so lists being walked never hold a dangling pointer in between. The SceneLoop
 * functions drive the hook lists each frame and drain the destroy queue at its end.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/routine/Scheduler.h"
#include "platform/scene/Access.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/ScreenTakeover.h"

namespace platform {

detail_access::State& detail_access::S() {
    static State state;
    return state;
}

// The registry owns the object and the caller gets a borrowed pointer. The transform goes straight
// into components_ as the first entry, without Attach, so it joins no hook list. Inside a
// construction block the object is marked, and Refresh holds its hooks back.
GameObject* detail_access::NewObject(std::string name, Transform* parent) {
    State& s = S();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->sceneHandle_ = detail::ActiveSceneHandle();
    auto transform = std::unique_ptr<Transform>(new Transform());
    go->transform_ = transform.get();
    transform->gameObject_ = go;
    go->components_.push_back(std::move(transform));
    if (s.constructionDepth > 0) {
        go->constructing_ = true;
        s.constructed.push_back(go);
    }
    s.objects.push_back(std::move(owned));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

void detail_access::Attach(GameObject& go, std::unique_ptr<Component> c, std::uint8_t hooks) {
    State& s = S();
    Component* raw = c.get();
    // Set before NoteChange, so that an object's first UI component already counts as a UI change.
    if (raw->countsAsUi_) go.inUi_ = true;
    NoteChange(go);
    raw->gameObject_ = &go;
    raw->hooks_ = hooks;
    raw->destroying_ = go.destroying_;  // added to an object already on its way out: it never starts
    go.components_.push_back(std::move(c));
    if (hooks & detail::kUpdate) s.updates.push_back(raw);
    if (hooks & detail::kFixedUpdate) s.fixedUpdates.push_back(raw);
    if (hooks & detail::kLateUpdate) s.lateUpdates.push_back(raw);
    // Comes last because Awake and OnEnable may run inside this call, and they need the back
    // pointer and the component's place in the object.
    Refresh(*raw);
}

// A second call with nothing changed runs no hook. A disabled component on an active object still
// gets Awake, while OnEnable waits until it is enabled.
void detail_access::Refresh(Component& c) {
    GameObject& go = *c.gameObject_;
    if (go.constructing_ || c.removed_) return;
    if (go.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may itself disable the component, deactivate its object or
    // remove it.
    const bool shouldBeEnabled = go.activeInHierarchy_ && c.enabled_ && !c.removed_;
    if (shouldBeEnabled != c.enableNotified_) NoteChange(go);
    if (shouldBeEnabled && !c.enableNotified_) {
        // The flag changes before the hook runs, so a nested Refresh from inside OnEnable does not
        // fire it twice.
        c.enableNotified_ = true;
        if (!c.started_) S().pendingStart.push_back(&c);
        c.OnEnable();
    } else if (!shouldBeEnabled && c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

// An object touches the UI when it or anything below it counts as UI: a handler of pointer
// events may sit on any parent of the graphic that was hit.
bool detail_access::TouchesUi(const GameObject& go) {
    if (go.inUi_) return true;
    for (const Transform* child : go.transform_->children_)
        if (TouchesUi(*child->gameObject_)) return true;
    return false;
}

void detail_access::NoteChange(const GameObject& go) {
    if (TouchesUi(go)) detail::World::UiChanged();
}

// An object is active when its own flag is set and its parent is active. If the result is
// unchanged the walk stops here, as the children depend only on it and on their own flags.
void detail_access::RefreshTree(GameObject& go) {
    const Transform* parent = go.transform_->parent_;
    const bool now = go.activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
    if (now == go.activeInHierarchy_) return;
    if (go.inUi_) detail::World::UiChanged();  // the recursion below meets every UI object it changes
    go.activeInHierarchy_ = now;
    if (!now)
        for (auto& c : go.components_) Scheduler::StopAll(c.get());
    // Hooks may add components or children; index loops see the additions, which are already current.
    for (std::size_t i = 0; i < go.components_.size(); ++i) Refresh(*go.components_[i]);
    // A copy, because hooks run during the recursion may add or move children.
    std::vector<Transform*> children = go.transform_->children_;
    for (Transform* child : children) RefreshTree(*child->gameObject_);
}

// Runs no hooks; it only flags the subtree and stops its routines. The hooks follow in DestroyNow.
void detail_access::MarkDestroying(GameObject& go) {
    if (go.inUi_) detail::World::UiChanged();
    go.destroying_ = true;
    for (auto& c : go.components_) {
        c->destroying_ = true;
        Scheduler::StopAll(c.get());
    }
    for (Transform* child : go.transform_->children_) MarkDestroying(*child->gameObject_);
}

// Every OnDisable in the subtree runs before the first OnDestroy, so closing hooks still find the
// other objects in memory. A repeated call on a dead object returns at once.
void detail_access::DestroyNow(GameObject& root) {
    if (!root.alive()) return;
    NoteChange(root);
    // The list grows while it is walked, parents before children: A with children B and C, and D
    // under B, gives A, B, C, D.
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_->children_) subtree.push_back(child->gameObject_);
    for (GameObject* go : subtree) {
        go->activeInHierarchy_ = false;
        for (auto& c : go->components_) {
            Scheduler::StopAll(c.get());
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) {
            if (c->awoken_) c->OnDestroy();
            // Stopped again because OnDisable or OnDestroy may have started new routines.
            Scheduler::StopAll(c.get());
            Scheduler::CancelInvokes(c.get());
            c->removed_ = true;
            c->MarkDead();
        }
        go->MarkDead();
        S().anythingRemoved = true;
    }
    if (Transform* parent = root.transform_->parent_) std::erase(parent->children_, root.transform_);
    root.transform_->parent_ = nullptr;
    root.transform_->Touch();  // its world placement is no longer its parent's
}

void detail_access::DestroyNow(Component& c) {
    if (c.removed_) return;
    NoteChange(*c.gameObject_);
    Scheduler::StopAll(&c);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    Scheduler::StopAll(&c);
    Scheduler::CancelInvokes(&c);
    c.removed_ = true;
    c.MarkDead();
    S().anythingRemoved = true;
}

// Closing hooks may queue more destruction, so both queues are swapped out and the loop repeats
// until they are empty. Memory is freed only afterwards, which keeps the pointers in both batches
// valid.
void detail_access::ProcessDestroyQueue() {
    State& s = S();
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        auto objects = std::exchange(s.destroyObjects, {});
        for (GameObject* go : objects) DestroyNow(*go);
        auto components = std::exchange(s.destroyComponents, {});
        for (Component* c : components) DestroyNow(*c);
    }
    FreeRemoved();
}

// The hook lists are purged first, while removed_ can still be read through their raw pointers.
// Dead objects then take their remaining components with them.
void detail_access::FreeRemoved() {
    State& s = S();
    if (!std::exchange(s.anythingRemoved, false)) return;
    auto gone = [](Component* c) { return c->removed_; };
    for (auto* list : {&s.updates, &s.fixedUpdates, &s.lateUpdates, &s.pendingStart}) std::erase_if(*list, gone);
    for (auto& go : s.objects)
        if (go->alive()) std::erase_if(go->components_, [](auto& c) { return c->removed_; });
    std::erase_if(s.objects, [](auto& go) { return !go->alive(); });
}

void detail::World::BeginConstruction() { ++detail_access::S().constructionDepth; }

// Only the outermost call releases the objects: at depth 2 the first call leaves 1 and returns.
// All flags are cleared before any hook runs, so a hook can use another object from the same
// block.
void detail::World::EndConstruction() {
    auto& s = detail_access::S();
    if (--s.constructionDepth > 0) return;
    auto built = std::exchange(s.constructed, {});
    for (GameObject* go : built) detail_access::AccessConstructing(*go) = false;
    for (GameObject* go : built) {
        if (!go->alive() || go->destroying()) continue;
        for (std::size_t i = 0; i < go->components().size(); ++i) detail_access::Refresh(*go->components()[i]);
    }
}

// NoteChange is needed as well, since RefreshTree returns early when a move leaves the activity as
// it was.
void detail::World::OnReparented(GameObject& object) {
    detail_access::NoteChange(object);
    detail_access::RefreshTree(object);
}

const std::vector<std::unique_ptr<GameObject>>& detail::World::Objects() { return detail_access::S().objects; }

namespace SceneLoop {

// While an overlay has the screen, only its own components run; the rest wait where they stand.
static bool Runs(const Component& c) {
    return !ScreenTakeover::active() || ScreenTakeover::Includes(c.gameObject());
}

// Repeats while something started, because a Start may queue others. Components held back by an
// overlay return to the queue without counting as progress, so the loop ends.
void RunPendingStarts() {
    auto& s = detail_access::S();
    bool progressed = true;
    while (progressed) {
        progressed = false;
        auto batch = std::exchange(s.pendingStart, {});
        for (Component* c : batch) {
            if (!Runs(*c)) s.pendingStart.push_back(c);
            else if (detail_access::TryStart(*c)) progressed = true;
        }
    }
}

// Runs is asked just before each hook, so an overlay opened midway holds back the rest of the
// list.
template <class Fn>
static void RunHook(std::vector<Component*>& list, Fn hook) {
    detail_access::RunList(list, [&](Component& c) {
        if (Runs(c)) hook(c);
    });
}

void RunFixedUpdates() { RunHook(detail_access::S().fixedUpdates, [](Component& c) { c.FixedUpdate(); }); }
void RunUpdates() { RunHook(detail_access::S().updates, [](Component& c) { c.Update(); }); }
void RunLateUpdates() { RunHook(detail_access::S().lateUpdates, [](Component& c) { c.LateUpdate(); }); }

void EndFrame() {
    detail_access::ProcessDestroyQueue();
    SceneManager::ProcessPendingLoad();
}

// Sizes are read again at each step because handlers may create objects or components. An overlay
// does not hold these calls back.
template <class Fn>
static void Broadcast(Fn fn) {
    auto& objects = detail_access::S().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& go = *objects[i];
        if (!go.activeInHierarchy() || go.destroying()) continue;
        for (std::size_t k = 0; k < go.components().size(); ++k) {
            Component& c = *go.components()[k];
            if (c.isActiveAndEnabled()) fn(c);
        }
    }
}

void BroadcastApplicationFocus(bool hasFocus) { Broadcast([&](Component& c) { c.OnApplicationFocus(hasFocus); }); }
void BroadcastApplicationPause(bool paused) { Broadcast([&](Component& c) { c.OnApplicationPause(paused); }); }

std::size_t ObjectCount() { return detail_access::S().objects.size(); }

// Destroying the roots takes their children along. The hooks run before the state is replaced, so
// they still find the registry.
void Reset() {
    auto& s = detail_access::S();
    for (auto& go : s.objects)
        if (!go->transform().parent() && !go->destroying()) Destroy(go.get());
    detail_access::ProcessDestroyQueue();
    s = detail_access::State{};
    Scheduler::Reset();
    SceneManager::ResetForTests();
}

}  // namespace SceneLoop
}  // namespace platform
