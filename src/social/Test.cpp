/*
 * Waits, captures a panorama around the main camera and writes it to the data directory, with the
 * outcome going to the log.
 */
#include "social/Test.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PanoramaCapture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/UserFolders.h"

using namespace platform;

std::string Test::PanoramaPath() { return UserFolders::Combine(DataDirectory::Resolve(), "Menu.jpeg"); }

Routine Test::CaptureCo() {
    co_await WaitSeconds(3);
    // Looked up after the wait, so it is the camera that is main at the time of capture.
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning("panorama: the scene has no main camera");
        co_return;
    }
    const std::vector<std::uint8_t> bytes = PanoramaCapture::Capture(kPanoramaWidth, true, *camera);
    std::optional<std::string> error = DataDirectory::Ensure(DataDirectory::Resolve());
    // Skipped when the directory could not be ensured; the log then names that first error.
    if (!error) error = FileIO::WriteAllBytes(PanoramaPath(), bytes);
    if (error) Log::Warning("panorama: " + *error);
    else Log::Info("IMAGE SAVED");
}
