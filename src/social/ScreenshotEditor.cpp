#include "social/ScreenshotEditor.h"

#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/Find.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/UserFolders.h"
#include "platform/ui/InputField.h"

using namespace platform;

namespace {

// An S typed into a text field is a letter, not a screenshot.
bool TypingIntoField() {
    for (InputField* field : FindObjectsOfType<InputField>())
        if (field->isFocused()) return true;
    return false;
}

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
    if (!Input::GetKeyDown(KeyCode::S) || TypingIntoField()) return;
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

    ++index;
    const std::string fileName = "Screenshot_" + std::to_string(rt->width()) + "x" + std::to_string(rt->height()) +
                                 "_" + std::to_string(index) + ".png";
    const std::string folder = ScreenshotFolder();
    std::optional<std::string> error = FileIO::CreateDirectories(folder);
    if (!error) error = FileIO::WriteAllBytes(folder + fileName, bytes);
    if (error) Log::Warning("screenshot: " + *error);
    else Log::Info("screenshot written to " + folder + fileName);
}
