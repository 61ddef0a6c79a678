// Scenes by build index and name. Content registers a builder per scene; a load requested
// during a frame happens at its end: every object not kept by DontDestroyOnLoad is destroyed,
// then the builder runs and the new objects get Awake and OnEnable in creation order.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/Scene.h"

namespace platform {

class SceneManager {
public:
    static constexpr int kDontDestroyOnLoadHandle = -1;

    /// Makes a scene loadable under its build index and name.
    static void Register(int buildIndex, std::string name, std::function<void()> build);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();

    /// Loads at the end of the current frame. An unknown scene logs one line and changes nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    /// Loads before returning (start-up, tests); never call it from a component.
    static void LoadSceneImmediately(int buildIndex);

    static Scene GetActiveScene();
    static Scene SceneOfHandle(int handle);

    /// Engine: performs a requested load (step 8 of the frame). True when one happened.
    static bool ProcessPendingLoad();
    static void ResetForTests();
};

namespace detail {
int ActiveSceneHandle();
}

}  // namespace platform
