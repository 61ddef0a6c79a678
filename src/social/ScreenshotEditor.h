// The screenshot key: S (not while typing) draws the main camera into a render target for one
// frame and writes it as "Screenshot_<width>x<height>_<index>.png" into the Screenshots folder of
// the user's desktop (created when missing), under the next number no file has yet; in the
// browser the written file is then downloaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class ScreenshotEditor : public platform::Component {
public:
    /// Running number of the captures; the next file carries index + 1.
    int index = 0;

    void Update() override;
    platform::Routine TakeScreenshot();

    /// The desktop folder + "/Screenshots/".
    static std::string ScreenshotFolder();

private:
    static constexpr int kMaxTries = 100000;
    void WriteUnderNextFreeNumber(const std::string& folder, int width, int height, const std::vector<std::uint8_t>& bytes);

    platform::Ref<platform::Camera> cam;
};
