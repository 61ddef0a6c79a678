// The web backend: the page's canvas with a WebGL2 context drawn by the GL renderer, the
// browser's input (WebInput), and frames driven by the browser's frame callback. It implements
// the same Backend as the desktop and headless ones.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/Backend.h"
#include "platform/app/web/WebMixer.h"
#include "platform/render/gl/GlRenderer.h"

namespace platform {

class WebInput;

class WebApp : public Backend {
public:
    /// Takes the canvas "#canvas"; nullptr with a one-line reason when the browser has no WebGL2.
    static std::unique_ptr<WebApp> Open(std::string* error);
    ~WebApp() override;

    double BeginFrame() override;
    void Render() override;
    void EndFrame() override {}

    /// The last drawn frame, RGBA rows top to bottom.
    gl::Image ReadFrame();
    /// The browser answered the camera prompt.
    void Answered(bool granted);
    int drawableWidth() const { return pixelWidth_; }
    int drawableHeight() const { return pixelHeight_; }

private:
    WebApp() = default;
    void UpdateSizes();
    void AskTheBrowser();

    int context_ = 0;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<WebInput> input_;
    std::shared_ptr<WebMixer> mixer_;  // null: a browser without Web Audio plays nothing
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double lastBegin_ = 0;
    bool asking_ = false;
};

struct WebRun {
    /// Runs once the canvas and the engine are up (load the first scene there).
    std::function<void()> start;
    /// Around every frame; beforeFrame is told the length of the frame before.
    std::function<void(float seconds)> beforeFrame;
    std::function<void()> afterFrame;
    /// What the page reads as Module.zentaraStatus(): a JSON object of the game's state.
    std::function<std::string()> status;
};

/// Opens the app and hands the frames to the browser; returns at once, the page runs on. False
/// with the reason in *message when there is no WebGL2.
bool RunWeb(WebRun run, std::string* message);

}  // namespace platform
