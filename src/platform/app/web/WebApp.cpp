#include "platform/app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/MainLoop.h"
#include "platform/app/web/WebInput.h"
#include "platform/audio/Mixer.h"
#include "platform/device/Application.h"
#include "platform/device/Clipboard.h"
#include "platform/scene/World.h"
#include "platform/services/NativeShare.h"
#include "platform/services/Permission.h"
#include "platform/services/SharePanel.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";

struct Running {
    WebRun run;
    std::unique_ptr<WebApp> app;
    long frames = 0;
    std::string status;  // kept for the page between two calls
};
Running* running = nullptr;
ShareRequest lastShared;  // for the share panel when the browser's sheet fails

// The browser's share sheet (Web Share API) takes the text and the picture where it can share
// files; it answers later, and a failure other than the player's cancel puts the panel up.
bool ShareThroughBrowser(const ShareRequest& request) {
    lastShared = request;
    const std::string file = request.files.empty() ? "" : request.files.front();
    return EM_ASM_INT({ return Module.zentaraPage.share(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); },
                      request.subject.c_str(), request.text.c_str(), file.c_str()) != 0;
}

void InstallBrowserServices() {
    Application::urlOpener = [](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    };
    Application::folderOpener = [](const std::string&, std::string* why) {
        if (why) *why = "a browser shows no folders";
        return false;
    };
    Application::fileOffer = [](const std::string& path, const std::string& mime) {
        return EM_ASM_INT({ return Module.zentaraPage.download(UTF8ToString($0), UTF8ToString($1)); }, path.c_str(),
                          mime.c_str()) != 0;
    };
    ShareSheet::systemSheet = &ShareThroughBrowser;
    Clipboard::Backend clipboard;
    clipboard.setText = [](const std::string& text) {
        EM_ASM({ Module.zentaraPage.copyText(UTF8ToString($0)); }, text.c_str());
    };
    clipboard.setImage = [](const std::string& path, std::string* why) {
        if (EM_ASM_INT({ return Module.zentaraPage.copyImage(UTF8ToString($0)); }, path.c_str()) != 0) return true;
        if (why) *why = "this browser cannot put a picture on the clipboard";
        return false;
    };
    Clipboard::SetBackend(std::move(clipboard));
}

void Frame(void*) {
    Running& r = *running;
    const float last = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.0f / 60.0f;
    if (r.run.beforeFrame) r.run.beforeFrame(last);
    MainLoop::RunFrame(*r.app);
    if (r.run.afterFrame) r.run.afterFrame();
    if (++r.frames == 1) EM_ASM({ if (Module.zentaraPage) Module.zentaraPage.firstFrame(); });
}

}  // namespace

std::unique_ptr<WebApp> WebApp::Open(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Kept after the frame is shown, so a screenshot or the page's own checks can read it.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        if (error) *error = "this browser gives the page no WebGL2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebApp> app(new WebApp());
    app->context_ = static_cast<int>(context);
    // The page is watched on a phone: its screen must not dim while the game runs.
    Screen::sleepTimeout = Screen::NeverSleep;
    Engine::Init();
    app->renderer_ = std::make_unique<gl::GlRenderer>();
    if (std::string font = Settings::GetString("ui.font"); !font.empty()) app->renderer_->SetFontPath(font);
    app->input_ = std::make_unique<WebInput>();
    InstallBrowserServices();
    app->mixer_ = WebMixer::Open();
    if (app->mixer_) Audio::SetMixer(app->mixer_);
    app->UpdateSizes();
    app->lastBegin_ = emscripten_get_now();
    return app;
}

WebApp::~WebApp() {
    if (mixer_) Audio::SetMixer(nullptr);
    mixer_.reset();
    Application::urlOpener = nullptr;
    Application::folderOpener = nullptr;
    Application::fileOffer = nullptr;
    ShareSheet::systemSheet = nullptr;
    Clipboard::SetBackend({});
    input_.reset();
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The canvas fills the page; its drawing buffer follows its size in device pixels.
void WebApp::UpdateSizes() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width != pixelWidth_ || height != pixelHeight_) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        pixelWidth_ = width;
        pixelHeight_ = height;
    }
    input_->SetCanvasSize(cssWidth, cssHeight, pixelWidth_, pixelHeight_);
    Screen::width = pixelWidth_;
    Screen::height = pixelHeight_;
    Screen::dpi = static_cast<float>(96.0 * ratio);
}

double WebApp::BeginFrame() {
    const double now = emscripten_get_now();
    const double seconds = (now - lastBegin_) / 1000.0;
    lastBegin_ = now;
    UpdateSizes();
    const bool visible = EM_ASM_INT({ return document.visibilityState === 'hidden' ? 0 : 1; }) != 0;
    if (visible != Application::isFocused()) {
        Application::SetFocused(visible);
        SceneLoop::BroadcastApplicationFocus(visible);
    }
    input_->EndOfEvents();
    AskTheBrowser();
    // A tab left in the background gets no frames; its first one back must not be a leap.
    return std::min(seconds, 0.25);
}

// The engine's permission requests are the browser's own prompt: the camera is asked for once
// (getUserMedia), and its answer answers every request waiting.
void WebApp::AskTheBrowser() {
    if (Permission::pendingCount() == 0 || asking_) return;
    asking_ = true;
    EM_ASM({ Module.zentaraPage.askCamera(); });
}

void WebApp::Render() {
    emscripten_webgl_make_context_current(context_);
    renderer_->RenderFrame(pixelWidth_, pixelHeight_);
}

gl::Image WebApp::ReadFrame() {
    emscripten_webgl_make_context_current(context_);
    return renderer_->ReadFrame();
}

bool RunWeb(WebRun run, std::string* message) {
    std::string why;
    std::unique_ptr<WebApp> app = WebApp::Open(&why);
    if (!app) {
        if (message) *message = why;
        return false;
    }
    running = new Running{std::move(run), std::move(app), 0, {}};  // lives as long as the page
    if (running->run.start) running->run.start();
    // 0: the browser's frame callback sets the pace. Returns at once; the page runs on.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return true;
}

void WebApp::Answered(bool granted) {
    asking_ = false;
    Permission::AnswerPending(granted);
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void zentara_permission_answered(int granted) {
    if (platform::running) platform::running->app->Answered(granted != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zentara_share_failed() {
    if (platform::running) platform::SharePanel::Open(platform::lastShared);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* zentara_status() {
    if (!platform::running) return "{}";
    platform::running->status = platform::running->run.status ? platform::running->run.status() : "{}";
    return platform::running->status.c_str();
}
