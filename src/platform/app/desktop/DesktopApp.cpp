#include "platform/app/desktop/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/app/MainLoop.h"
#include "platform/app/desktop/DesktopClipboard.h"
#include "platform/app/desktop/PngFile.h"
#include "platform/app/desktop/SdlInput.h"
#include "platform/app/desktop/SdlMixer.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/services/Permission.h"
#include "platform/settings/Settings.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

double SecondsBetween(unsigned long long from, unsigned long long to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_SENSOR;

// SDL stays up for the rest of the process once started: taking X11 down and up again in one
// process (one window after another, as the tests do) now and then leaves it unable to connect.
// The process's exit closes the connection; unloading the display libraries earlier would only
// hide what they keep from the leak checker's suppressions.
bool StartSdl() {
    if (SDL_WasInit(kSubsystems) == kSubsystems) return true;
    return SDL_Init(kSubsystems) == 0;
}

}  // namespace

std::unique_ptr<DesktopApp> DesktopApp::Open(const DesktopOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<DesktopApp> {
        if (error) *error = why;
        return nullptr;
    };
#ifdef __linux__
    // Asking SDL would print the display libraries' own complaints before saying no.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (!StartSdl()) return fail(std::string("no display: ") + SDL_GetError());
    // With no display SDL falls back to drawing nowhere; that is no window for a player.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(kSubsystems);
        return fail("no display (SDL found only its " + driver + " video driver)");
    }

    std::unique_ptr<DesktopApp> app(new DesktopApp());
    app->options_ = options;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing of an earlier window reaches this one
    app->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!app->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    app->fullscreen_ = options.fullscreen;
    app->windowedWidth_ = options.width;
    app->windowedHeight_ = options.height;
    app->context_ = SDL_GL_CreateContext(app->window_);
    if (!app->context_) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(app->window_, app->context_);
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version()));
    SDL_GL_SetSwapInterval(options.capFrameRate ? 1 : 0);
    // The game is watched, not typed at: the screen must not dim while it runs.
    SDL_DisableScreenSaver();
    Screen::sleepTimeout = Screen::NeverSleep;

    Engine::Init();
    app->renderer_ = std::make_unique<gl::GlRenderer>();
    if (std::string font = Settings::GetString("ui.font"); !font.empty()) app->renderer_->SetFontPath(font);
    app->input_ = std::make_unique<SdlInput>();
    if (options.audio) {
        std::string why;
        app->mixer_ = SdlMixer::Open(&why);
        if (app->mixer_) Audio::SetMixer(app->mixer_);
        else Log::Info(why + "; the game runs silent");
    }
    Application::urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    DesktopClipboard::Install();
    Permission::UseDialog(true);
    app->UpdateSizes();
    app->lastBegin_ = SDL_GetPerformanceCounter();
    return app;
}

DesktopApp::~DesktopApp() {
    Permission::UseDialog(false);
    if (window_ && relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (mixer_) Audio::SetMixer(nullptr);
    mixer_.reset();
    Application::urlOpener = nullptr;
    DesktopClipboard::Uninstall();
    input_.reset();
    if (renderer_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void DesktopApp::UpdateSizes() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    input_->SetWindowSize(w, h, pixelWidth_, pixelHeight_);
    Screen::width = pixelWidth_;
    Screen::height = pixelHeight_;
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::dpi = dpi;
}

void DesktopApp::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (fullscreen) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = fullscreen;
    // Without a window manager nobody gives the window its old size back.
    if (!fullscreen && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    UpdateSizes();
}

void DesktopApp::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (focused != Application::isFocused()) {
                Application::SetFocused(focused);
                SceneLoop::BroadcastApplicationFocus(focused);
            }
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) SceneLoop::BroadcastApplicationPause(true);
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:  // also after a maximise: only a minimised game resumes
            if (minimized_) SceneLoop::BroadcastApplicationPause(false);
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
    }
}

double DesktopApp::BeginFrame() {
    frameStart_ = SDL_GetPerformanceCounter();
    const double seconds = SecondsBetween(lastBegin_, frameStart_);
    lastBegin_ = frameStart_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Application::Quit();
        } else if (e.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(e);
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
            SetFullscreen(!fullscreen_);
        } else {
            input_->Handle(e);
        }
    }
    input_->EndOfEvents(seconds);
    UpdateMouseLook();
    return options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : seconds;
}

void DesktopApp::Render() {
    renderStart_ = SDL_GetPerformanceCounter();
    timing_.logicMs = SecondsBetween(frameStart_, renderStart_) * 1000.0;
    SDL_GL_MakeCurrent(window_, context_);
    renderer_->RenderFrame(pixelWidth_, pixelHeight_);
}

void DesktopApp::EndFrame() {
    const unsigned long long renderEnd = SDL_GetPerformanceCounter();
    timing_.renderMs = SecondsBetween(renderStart_, renderEnd) * 1000.0;
    SDL_GL_SwapWindow(window_);
    if (options_.capFrameRate) WaitForFrameCap();
    timing_.frameMs = SecondsBetween(frameStart_, SDL_GetPerformanceCounter()) * 1000.0;
}

// Vsync may be missing (a virtual display, a driver that ignores it): the cap holds either way.
void DesktopApp::WaitForFrameCap() {
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    const double budget = 1.0 / fps;
    double elapsed = SecondsBetween(frameStart_, SDL_GetPerformanceCounter());
    if (budget - elapsed > 0.002) SDL_Delay(static_cast<Uint32>((budget - elapsed - 0.001) * 1000.0));
    while (SecondsBetween(frameStart_, SDL_GetPerformanceCounter()) < budget) {
    }
}

// The head-tracked views turn the head with the mouse and no button: the window keeps the
// pointer (hidden, relative motion) while it has the focus, and lets it go when it loses it.
void DesktopApp::UpdateMouseLook() {
    const bool want = HeadTracker::mouseLook() && Application::isFocused() && !minimized_;
    if (want == relativeMouse_) return;
    relativeMouse_ = want;
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

void DesktopApp::RunFrame() { MainLoop::RunFrame(*this); }

bool DesktopApp::quitRequested() const { return Application::quitRequested(); }

gl::Image DesktopApp::ReadFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    return renderer_->ReadFrame();
}

std::optional<std::string> DesktopApp::WriteScreenshot(const std::string& path) { return WritePng(ReadFrame(), path); }

}  // namespace platform
