// Tests with a real window: a fresh engine and a desktop app per test, skipped with a clear
// message when no display can be opened (CI runs them under Xvfb).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/desktop/DesktopApp.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace zentara::test {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { Open(Options()); }
    void TearDown() override {
        platform::Engine::Shutdown();
        app.reset();
    }

    /// Small and uncapped, so the tests run quickly; tests may open their own instead.
    virtual platform::DesktopOptions Options() const {
        platform::DesktopOptions o;
        o.width = 320;
        o.height = 180;
        o.capFrameRate = false;
        o.audio = false;
        o.title = "zentara test";
        return o;
    }

    void Open(const platform::DesktopOptions& options) {
        app.reset();
        platform::Engine::Shutdown();
        std::string why;
        app = platform::DesktopApp::Open(options, &why);
        if (!app) GTEST_SKIP() << "no window can be opened here (" << why << "); run under Xvfb";
        app->renderer().fogDensity = 0;  // exact colours
        app->renderer().glowStrength = 0;
    }

    /// A key pressed and released, as the window system would send it (handled at the next frame).
    static void PressKey(SDL_Keycode sym) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            SDL_PushEvent(&e);
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }

    /// A camera at the origin looking along +z.
    platform::Camera* MakeCamera(const std::string& name, platform::CameraClearFlags clear,
                                 platform::Color background = platform::Color::black()) {
        auto* camera = platform::GameObject::Create(name)->AddComponent<platform::Camera>();
        camera->clearFlags = clear;
        camera->backgroundColor = background;
        return camera;
    }

    std::unique_ptr<platform::DesktopApp> app;
};

/// Channels of a 0xRRGGBB pixel.
inline int Red(std::uint32_t rgb) { return (rgb >> 16) & 0xff; }
inline int Green(std::uint32_t rgb) { return (rgb >> 8) & 0xff; }
inline int Blue(std::uint32_t rgb) { return rgb & 0xff; }

}  // namespace zentara::test
