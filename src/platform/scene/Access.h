// Internal to the scene library: the one place that touches the private lifecycle state.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

struct detail_access {
    struct State {
        std::vector<std::unique_ptr<GameObject>> objects;
        std::vector<Component*> updates, fixedUpdates, lateUpdates, pendingStart;
        std::vector<GameObject*> destroyObjects;
        std::vector<Component*> destroyComponents;
        std::vector<GameObject*> constructed;
        int constructionDepth = 0;
        bool anythingRemoved = false;  // FreeRemoved has work to do
    };
    static State& S();

    static GameObject* NewObject(std::string name, Transform* parent);
    static void Attach(GameObject& go, std::unique_ptr<Component> c, std::uint8_t hooks);
    /// Brings one component's Awake/OnEnable/OnDisable up to date with its flags.
    static void Refresh(Component& c);
    /// Recomputes activeInHierarchy below `go`, calling the hooks of what changed.
    static void RefreshTree(GameObject& go);
    static void MarkDestroying(GameObject& go);
    /// Counts a change of the object or its components in the UI's stamp if it touches the UI.
    static void NoteChange(const GameObject& go);
    static bool TouchesUi(const GameObject& go);
    static void MarkComponentDestroying(Component& c) {
        NoteChange(*c.gameObject_);
        if (c.destroying_) return;
        c.destroying_ = true;
        S().destroyComponents.push_back(&c);
    }
    static void DestroyNow(GameObject& go);
    static void DestroyNow(Component& c);
    static void ProcessDestroyQueue();
    static void FreeRemoved();
    static bool& AccessConstructing(GameObject& go) { return go.constructing_; }
    static bool TryStart(Component& c) {
        if (c.removed_ || c.started_ || c.destroying_ || !c.enableNotified_) return false;
        c.started_ = true;
        c.Start();
        return true;
    }
    static void SetSceneHandle(GameObject& go, int handle) { go.sceneHandle_ = handle; }
    static int SceneHandle(const GameObject& go) { return go.sceneHandle_; }
    template <class Fn>
    static void RunList(std::vector<Component*>& list, Fn hook) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->started_ && c->enableNotified_ && !c->destroying_) hook(*c);
        }
    }
};

}  // namespace platform
