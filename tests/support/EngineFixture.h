// The fixture of engine-level tests: a fresh engine per test, a stepped clock, and helpers to
// build objects, run frames and read state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/HeadlessApp.h"
#include "platform/scene/GameObject.h"

namespace zentara::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    /// Destroys the scene while the derived fixture's members still live (their hooks may use them).
    void TearDown() override;

    /// A new active object in the test's scene.
    platform::GameObject* Make(const std::string& name = "Test", platform::Transform* parent = nullptr);
    template <class T>
    T* MakeWith(const std::string& name = "Test") { return Make(name)->AddComponent<T>(); }

    void Frames(int count) { app.RunFrames(count); }
    bool RunUntil(const std::function<bool()>& pred, int maxFrames) { return app.RunUntil(pred, maxFrames); }
    /// Runs frames until `seconds` of stepped real time have passed.
    void RunSeconds(double seconds);

    platform::HeadlessApp app{1.0 / 50.0};
};

}  // namespace zentara::test
