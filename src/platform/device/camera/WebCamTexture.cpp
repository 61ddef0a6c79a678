/*
 * Lists the cameras, webcams before synthetic ones, and moves their pictures into textures. Play
 * looks its camera up by name and opens a source; PollAll then lets each live texture take its
 * source's newest picture. Textures enter a shared list when built and leave it when destroyed.
 * That list and the added cameras have no lock, so these calls belong on one thread.
 */
#include "platform/device/camera/WebCamTexture.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/device/camera/CameraSource.h"
#include "platform/device/camera/SyntheticSource.h"
#include "platform/device/camera/V4l2Source.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

struct Listed {
    WebCamDevice device;
    std::string v4l2Path;  // empty for a synthetic camera
    SyntheticCamera synthetic;
};

std::vector<SyntheticCamera>& Added() {
    static std::vector<SyntheticCamera> cameras;
    return cameras;
}

// Holds plain pointers and owns nothing; the constructor and destructor keep it in step with the
// textures that exist.
std::vector<WebCamTexture*>& Live() {
    static std::vector<WebCamTexture*> textures;
    return textures;
}

// Settings are read each time, so a --set or a test's Settings::Set takes effect at once.
std::vector<SyntheticCamera> SyntheticCameras() {
    std::vector<SyntheticCamera> out;
    if (Settings::GetBool("camera.synthetic", false)) {
        SyntheticCamera c;
        // Clamped while still 64 bits wide, so a huge setting cannot wrap when narrowed: 0 becomes
        // 2 and 5000 becomes 4096.
        c.width = static_cast<int>(std::clamp<std::int64_t>(Settings::GetInt("camera.syntheticWidth", 640), 2, 4096));
        c.height = static_cast<int>(std::clamp<std::int64_t>(Settings::GetInt("camera.syntheticHeight", 480), 2, 4096));
        // The remainder keeps its sign: 450 becomes 90, but -90 stays -90.
        c.rotationAngle = static_cast<int>(Settings::GetInt("camera.syntheticRotation", 0) % 360);
        c.verticallyMirrored = Settings::GetBool("camera.syntheticMirrored", false);
        out.push_back(c);
    }
    out.insert(out.end(), Added().begin(), Added().end());
    return out;
}

std::vector<Listed> ListAll() {
    std::vector<Listed> out;
    // Counts the uses of each card name. The first webcam finds 0 and keeps the plain name; a
    // second of the same name finds 1 and gets its path added, as in "Cam (/dev/video2)".
    std::map<std::string, int> seen;
    for (const camera::V4l2Device& d : camera::ListV4l2Devices()) {
        // Two webcams of one model share a card name; the path tells them apart.
        std::string name = seen[d.name]++ ? d.name + " (" + d.path + ")" : d.name;
        out.push_back({{name, false}, d.path, {}});
    }
    for (const SyntheticCamera& c : SyntheticCameras()) out.push_back({{c.name, c.isFrontFacing}, "", c});
    return out;
}

}  // namespace

std::vector<WebCamDevice> WebCamTexture::devices() {
    std::vector<WebCamDevice> out;
    for (const Listed& l : ListAll()) out.push_back(l.device);
    return out;
}

void WebCamTexture::AddSyntheticCamera(SyntheticCamera camera) { Added().push_back(std::move(camera)); }

std::shared_ptr<WebCamTexture> WebCamTexture::Create(const std::string& deviceName, int requestedWidth, int requestedHeight) {
    return std::shared_ptr<WebCamTexture>(new WebCamTexture(deviceName, requestedWidth, requestedHeight));
}

// The 16 x 16 size is a placeholder until Poll receives the first picture and resizes the texture.
WebCamTexture::WebCamTexture(std::string deviceName, int requestedWidth, int requestedHeight)
    : Texture(16, 16), deviceName_(std::move(deviceName)), requestedWidth_(requestedWidth), requestedHeight_(requestedHeight) {
    name = "WebCam " + deviceName_;
    for (std::size_t i = 3; i < mutablePixels().size(); i += 4) mutablePixels()[i] = 255;  // opaque black
    Live().push_back(this);
}

WebCamTexture::~WebCamTexture() { std::erase(Live(), this); }

// Does nothing while already playing. After a failure playing_ stays false, so another call
// searches the cameras again.
void WebCamTexture::Play() {
    if (playing_) return;
    error_.clear();
    if (!source_) {
        for (const Listed& l : ListAll()) {
            if (l.device.name != deviceName_) continue;
            if (l.v4l2Path.empty()) source_ = camera::OpenSynthetic(l.synthetic);
            else source_ = camera::OpenV4l2(l.v4l2Path, requestedWidth_, requestedHeight_, &error_);
            break;
        }
        // An error already set came from opening a webcam that was found, and is kept; an empty
        // one here means no name matched.
        if (!source_ && error_.empty()) error_ = "no camera named \"" + deviceName_ + "\"";
    }
    playing_ = source_ != nullptr;
}

// Dropping the source closes the camera, so the next Play opens it anew. The texture keeps its
// last picture.
void WebCamTexture::Stop() {
    playing_ = false;
    source_.reset();
}

bool WebCamTexture::videoVerticallyMirrored() const { return source_ && source_->verticallyMirrored(); }

int WebCamTexture::videoRotationAngle() const { return source_ ? source_->rotationAngle() : 0; }

void WebCamTexture::Poll() {
    if (!playing_ || !source_) return;
    camera::Frame frame;
    if (!source_->TakeFrame(frame) || frame.width <= 0 || frame.height <= 0) return;
    // A picture whose pixels do not fill its size is dropped before the texture takes that size.
    if (frame.rgba.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4) return;
    if (frame.width != width() || frame.height != height()) Resize(frame.width, frame.height);
    // Comes after the resize, so the pixel buffer swapped in matches the texture's size. The old
    // pixels go away with `frame`.
    std::swap(mutablePixels(), frame.rgba);
    updatedFrame_ = currentFrame_;
}

void WebCamTexture::PollAll() {
    // Advanced before the polling, so a texture updated in this round is stamped with the new
    // number.
    ++currentFrame_;
    for (WebCamTexture* t : Live()) t->Poll();
}

void WebCamTexture::ResetForTests() {
    Added().clear();
    // The textures stay listed, since they still exist and their destructors take them out.
    for (WebCamTexture* t : Live()) t->Stop();
}

}  // namespace platform
