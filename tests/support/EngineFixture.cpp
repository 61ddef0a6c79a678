/*
 * Shuts the engine down before and after each test, so that no scene reaches the next one.
 */
#include "support/EngineFixture.h"

#include <cmath>

#include "platform/app/Engine.h"

namespace zentara::test {

EngineTest::EngineTest() { platform::Engine::Shutdown(); }

EngineTest::~EngineTest() { platform::Engine::Shutdown(); }

void EngineTest::TearDown() { platform::Engine::Shutdown(); }

platform::GameObject* EngineTest::Make(const std::string& name, platform::Transform* parent) {
    return platform::GameObject::Create(name, parent);
}

void EngineTest::RunSeconds(double seconds) {
    // Rounded, not cut off: a quotient just under 25 still runs 25 frames.
    Frames(static_cast<int>(std::llround(seconds / app.frameTime())));
}

}  // namespace zentara::test
