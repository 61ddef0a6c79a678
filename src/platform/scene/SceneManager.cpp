/*
 * Holds the registered scene builders, the active scene and at most one requested load. LoadScene
 * only records the request; ProcessPendingLoad later carries it out by destroying the old scene's
 * objects, switching the active scene and running the builder. All of it shares the one State
 * behind S().
 */
#include "platform/scene/SceneManager.h"

#include <map>
#include <optional>

#include "platform/log/Log.h"
#include "platform/scene/Access.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

struct Entry {
    std::string name;
    std::function<void()> build;
};

struct State {
    std::map<int, Entry> registry;
    // Handle 1 belongs to this start-up scene, as 0 means invalid and -1 marks kept objects;
    // loaded scenes count from 2.
    Scene active{1, -1, "Untitled"};
    int nextHandle = 2;
    // A single slot: of several requests in one frame, the last one wins.
    std::optional<int> pending;
};

State& S() {
    static State state;
    return state;
}

std::optional<int> IndexOfName(const std::string& name) {
    for (auto& [index, entry] : S().registry)
        if (entry.name == name) return index;
    return std::nullopt;
}

void DestroySceneObjects() {
    auto& objects = detail::World::Objects();
    for (auto& go : objects) {
        // Children go with their root, so only roots are tested, and a kept root keeps its whole
        // tree.
        if (go->transform().parent() || go->destroying()) continue;
        if (detail_access::SceneHandle(*go) != SceneManager::kDontDestroyOnLoadHandle) Destroy(go.get());
    }
    // Emptying the queue here means the old objects have had their last hooks before the builder
    // runs.
    detail_access::ProcessDestroyQueue();
}

void Load(int buildIndex) {
    Entry& entry = S().registry.at(buildIndex);
    DestroySceneObjects();
    // Switched after the destruction, so dying objects' hooks still see the old scene as active,
    // and before the build, because new objects take their scene handle from it.
    S().active = Scene{S().nextHandle++, buildIndex, entry.name};
    detail::World::BeginConstruction();
    entry.build();
    detail::World::EndConstruction();
}

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> build) {
    S().registry[buildIndex] = Entry{std::move(name), std::move(build)};
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

void SceneManager::LoadScene(int buildIndex) {
    if (!S().registry.count(buildIndex)) {
        Log::Warning("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    S().pending = buildIndex;
}

void SceneManager::LoadScene(const std::string& name) {
    if (auto index = IndexOfName(name)) {
        S().pending = *index;
        return;
    }
    Log::Warning("no scene named \"" + name + "\"");
}

void SceneManager::LoadSceneImmediately(int buildIndex) {
    LoadScene(buildIndex);
    ProcessPendingLoad();
}

Scene SceneManager::GetActiveScene() { return S().active; }

Scene SceneManager::SceneOfHandle(int handle) {
    if (handle == kDontDestroyOnLoadHandle) return Scene{handle, -1, "DontDestroyOnLoad"};
    return handle == S().active.handle ? S().active : Scene{handle, -1, ""};
}

bool SceneManager::ProcessPendingLoad() {
    if (!S().pending) return false;
    int index = *S().pending;
    // Cleared before loading, so that a LoadScene called by a hook during this load is kept for
    // the next call.
    S().pending.reset();
    Load(index);
    return true;
}

// The registry and the handle counter stay as they are, so later loads still get fresh handles.
void SceneManager::ResetForTests() {
    S().active = Scene{1, -1, "Untitled"};
    S().pending.reset();
}

int detail::ActiveSceneHandle() { return S().active.handle; }

}  // namespace platform
