#include "social/ScreenshotEditor.h"

#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/Find.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/UserFolders.h"

using namespace platform;

namespace {

// However the capture ends (written, failed, or its object deactivated at the wait), the camera
// draws to the screen again.
struct ScreenAgain {
    Ref<Camera> camera;
    std::shared_ptr<RenderTexture> target;
    ~ScreenAgain() {
        if (camera && camera->targetTexture == target) camera->targetTexture = nullptr;
    }
};

}  // namespace

std::string ScreenshotEditor::ScreenshotFolder() { return UserFolders::Combine(UserFolders::Desktop(), "Screenshots/"); }

void ScreenshotEditor::Update() {
    if (!Input::GetShortcutDown(KeyCode::S)) return;
    cam = Camera::main();
    StartRoutine(TakeScreenshot());
}

Routine ScreenshotEditor::TakeScreenshot() {
    if (!cam) co_return;  // a scene without a main camera has nothing to capture
    auto rt = RenderTexture::Create(Screen::width, Screen::height, 16);
    rt->name = "Screenshot";
    ScreenAgain restore{cam, rt};
    cam->targetTexture = rt;
    co_await EndOfFrame();

    auto screenShot = Texture2D::Create(rt->width(), rt->height(), TextureFormat::ARGB32);
    RenderTexture::active = rt;
    screenShot->ReadPixels(Rect(0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())), 0, 0);
    RenderTexture::active = nullptr;
    const std::vector<std::uint8_t> bytes = ImageConversion::EncodeToPNG(*screenShot);

    const std::string folder = ScreenshotFolder();
    if (auto error = FileIO::CreateDirectories(folder)) Log::Warning("screenshot: " + *error);
    else WriteUnderNextFreeNumber(folder, rt->width(), rt->height(), bytes);
}

// The next number whose file is not there yet: an earlier screenshot, of this run or another,
// is never replaced.
void ScreenshotEditor::WriteUnderNextFreeNumber(const std::string& folder, int width, int height,
                                                const std::vector<std::uint8_t>& bytes) {
    const std::string prefix = folder + "Screenshot_" + std::to_string(width) + "x" + std::to_string(height) + "_";
    for (int tries = 0; tries < kMaxTries; ++tries) {
        ++index;
        const std::string path = prefix + std::to_string(index) + ".png";
        bool taken = FileIO::Exists(path);  // looked at first, so earlier runs' files cost no write
        if (taken) continue;
        const std::optional<std::string> error = FileIO::WriteNewBytes(path, bytes, taken);
        if (taken) continue;
        if (error) Log::Warning("screenshot: " + *error);
        else if (Application::OfferFile(path, "image/png")) Log::Info("screenshot " + path + " handed to the browser");
        else Log::Info("screenshot written to " + path);
        return;
    }
    Log::Warning("screenshot: no free number in " + folder);
}
