// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, SDL input, SDL2_mixer
// sound, the clipboard, a frame-rate cap, screenshots. It implements the same Backend as the headless one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/app/Backend.h"
#include "platform/render/gl/GlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class SdlInput;
class SdlMixer;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Tests and benchmarks: a window that is never shown (it still draws).
    bool hidden = false;
    /// Sync to the display and hold frames to the frame-rate target (Application::targetFrameRate, 60 by default).
    bool capFrameRate = true;
    /// Steps the game by this many seconds a frame instead of the real frame time (0: real time),
    /// so automated runs play the same game every time.
    double fixedFrameSeconds = 0;
    /// Without it the game runs silent.
    bool audio = true;
    std::string title = "VR AR Zentara";
};

/// Real milliseconds of the last frame: the game's steps, drawing, and the whole frame.
struct FrameTiming {
    double logicMs = 0, renderMs = 0, frameMs = 0;
};

class DesktopApp : public Backend {
public:
    /// Opens the window; nullptr with a one-line reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<DesktopApp> Open(const DesktopOptions& options, std::string* error);
    ~DesktopApp() override;

    double BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    /// One whole frame of the engine.
    void RunFrame();
    /// The close button, Application::Quit or a quit event ended the run.
    bool quitRequested() const;

    /// The last drawn frame, RGBA rows top to bottom.
    gl::Image ReadFrame();
    /// Writes the last drawn frame as PNG; an error line when it cannot.
    std::optional<std::string> WriteScreenshot(const std::string& path);
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }

    gl::GlRenderer& renderer() { return *renderer_; }
    SdlInput& input() { return *input_; }
    /// Null when the game runs silent.
    SdlMixer* mixer() { return mixer_.get(); }
    const FrameTiming& lastFrame() const { return timing_; }
    int drawableWidth() const { return pixelWidth_; }
    int drawableHeight() const { return pixelHeight_; }
    /// The window holds the pointer for mouse look (the head-tracked views, while focused).
    bool relativeMouse() const { return relativeMouse_; }

private:
    DesktopApp() = default;
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateSizes();
    void WaitForFrameCap();
    void UpdateMouseLook();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::shared_ptr<SdlMixer> mixer_;
    bool fullscreen_ = false;
    bool minimized_ = false;
    bool relativeMouse_ = false;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to after fullscreen
    unsigned long long frameStart_ = 0, lastBegin_ = 0, renderStart_ = 0;
    FrameTiming timing_;
};

}  // namespace platform
