// The camera feed: the device's cameras and a live texture of one of them. Desktop and headless
// alike list the V4L2 webcams (/dev/video*) and then the synthetic cameras: the one the settings
// switch on ([camera] synthetic) and any a test adds. A playing texture takes its camera's
// newest picture at the start of each frame (step 1), so its pixels hold still while the frame
// is drawn; before the first picture it is 16 × 16 black, as the camera has not said its size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

namespace camera {
class Source;
}

struct WebCamDevice {
    std::string name;
    bool isFrontFacing = false;
};

/// A camera whose pictures are made up on the spot: for machines without a webcam, and tests.
struct SyntheticCamera {
    std::string name = "Synthetic Back Camera";
    bool isFrontFacing = false;
    int width = 640, height = 480;
    /// What the camera reports about how its picture lies.
    int rotationAngle = 0;
    bool verticallyMirrored = false;
};

class WebCamTexture : public Texture {
public:
    /// The cameras, in list order: V4L2 webcams (reported as back cameras: a desktop cannot tell),
    /// then the synthetic ones.
    static std::vector<WebCamDevice> devices();
    /// Adds a synthetic camera at the end of the list for the rest of the run.
    static void AddSyntheticCamera(SyntheticCamera camera);
    /// A texture of the named camera, asking for about this size (the camera may choose another).
    static std::shared_ptr<WebCamTexture> Create(const std::string& deviceName, int requestedWidth, int requestedHeight);
    ~WebCamTexture() override;

    /// Starts the camera; a camera that cannot start leaves the texture black and says why in error().
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::string& deviceName() const { return deviceName_; }
    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }
    /// The picture arrives upside down (show it flipped).
    bool videoVerticallyMirrored() const;
    /// Degrees the picture is turned by, as the camera reports it (turn it back to show it).
    int videoRotationAngle() const;
    /// A new picture arrived at the start of this frame.
    bool didUpdateThisFrame() const { return updatedFrame_ == currentFrame_; }
    const std::string& error() const { return error_; }

    /// Step 1 of every frame: each playing texture takes its camera's newest picture.
    static void PollAll();
    /// Forgets the added synthetic cameras and stops every texture.
    static void ResetForTests();

private:
    WebCamTexture(std::string deviceName, int requestedWidth, int requestedHeight);
    void Poll();

    std::string deviceName_;
    int requestedWidth_, requestedHeight_;
    std::unique_ptr<camera::Source> source_;
    bool playing_ = false;
    std::string error_;
    long updatedFrame_ = -1;
    static inline long currentFrame_ = 0;
};

}  // namespace platform
