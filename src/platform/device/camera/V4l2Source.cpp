/*
 * Streams pictures from a webcam through buffers the kernel shares with the process. Open checks
 * the device, agrees a format, maps and queues the buffers, starts the stream and only then the
 * thread. That thread takes a filled buffer, decodes it, gives the buffer back and swaps the
 * result into latest_, where TakeFrame picks it up. The mutex guards latest_ and fresh_; a picture
 * not taken in time is replaced by the next.
 */
#include "platform/device/camera/V4l2Source.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/device/camera/FrameDecode.h"

namespace platform::camera {
namespace {

// A signal can interrupt the call before it does anything; that case is repeated, so callers see
// only real failures in errno.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

bool IsCaptureDevice(int fd, std::string* name) {
    v4l2_capability cap{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
    // `capabilities` covers the whole physical device, `device_caps` just this node. A webcam can
    // have a second node that carries no pictures, and only the latter tells them apart.
    const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    if (name) *name = std::string(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    return true;
}

class V4l2Source : public Source {
public:
    // The thread goes first, since it reads the mapped buffers and the descriptor; then the stream
    // stops, the buffers are unmapped and the descriptor is closed. Each step tests its own state,
    // so this also clears up after an Open that failed halfway.
    ~V4l2Source() override {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        }
        for (Mapped& m : buffers_)
            if (m.start != MAP_FAILED) munmap(m.start, m.length);
        if (fd_ >= 0) close(fd_);
    }

    bool Open(const std::string& path, int width, int height, std::string* error) {
        auto fail = [&](const std::string& why) {
            if (error) *error = path + ": " + why;
            return false;
        };
        // Non-blocking, so that taking a buffer when none is ready returns EAGAIN, which Capture
        // handles, instead of holding the thread past a stop.
        fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return fail(std::strerror(errno));
        if (!IsCaptureDevice(fd_, nullptr)) return fail("not a video capture device");
        if (!SetFormat(width, height)) return fail("offers neither MJPEG nor YUYV pictures");
        if (!MapBuffers()) return fail(std::string("cannot map capture buffers: ") + std::strerror(errno));
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return fail(std::string("cannot start: ") + std::strerror(errno));
        // Must be set before the thread starts, or Capture could find it false and leave at once.
        running_ = true;
        thread_ = std::thread([this] { Capture(); });
        return true;
    }

    bool TakeFrame(Frame& frame) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return false;
        // Swapping hands over the pixels without copying them. latest_ then holds whatever the
        // caller passed in, and clearing fresh_ keeps that from being given out as a picture.
        std::swap(frame, latest_);
        fresh_ = false;
        return true;
    }

private:
    struct Mapped {
        // MAP_FAILED marks a buffer not mapped yet, so the destructor skips those that MapBuffers
        // never reached.
        void* start = MAP_FAILED;
        std::size_t length = 0;
    };

    bool SetFormat(int width, int height) {
        for (std::uint32_t pixelFormat : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
            v4l2_format format{};
            format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            // A negative size would turn into a huge unsigned one; -1 is asked for as 1 instead.
            format.fmt.pix.width = static_cast<std::uint32_t>(std::max(1, width));
            format.fmt.pix.height = static_cast<std::uint32_t>(std::max(1, height));
            format.fmt.pix.pixelformat = pixelFormat;
            format.fmt.pix.field = V4L2_FIELD_ANY;
            // The driver picks the nearest size it has; it may also answer with another format.
            if (Ioctl(fd_, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != pixelFormat) continue;
            const v4l2_pix_format& agreed = format.fmt.pix;
            format_.encoding = pixelFormat == V4L2_PIX_FMT_MJPEG ? FrameEncoding::Mjpeg : FrameEncoding::Yuyv;
            // The driver's answer, not the request, is what the decoder checks each picture
            // against.
            format_.width = static_cast<int>(agreed.width);
            format_.height = static_cast<int>(agreed.height);
            format_.bytesPerLine = static_cast<int>(agreed.bytesperline);
            return true;
        }
        return false;
    }

    bool MapBuffers() {
        v4l2_requestbuffers request{};
        // Four is a request: the driver writes back the number it granted, and the code below goes
        // by that.
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
        buffers_.resize(request.count);
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
            buffers_[i].length = buffer.length;
            buffers_[i].start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
            if (buffers_[i].start == MAP_FAILED) return false;
            // The buffers are queued before streaming starts, so the driver has somewhere to put
            // the first pictures.
            if (Ioctl(fd_, VIDIOC_QBUF, &buffer) != 0) return false;
        }
        return true;
    }

    void Capture() {
        Frame decoded;
        std::string why;
        while (running_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;  // a tenth of a second, so a stop is noticed soon
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) {
                if (errno == EAGAIN) continue;
                break;  // unplugged: the texture keeps its last picture
            }
            const auto* data = static_cast<const std::uint8_t*>(buffers_[buffer.index].start);
            // Bounded by the mapping, so the decoder cannot be told to read past its end.
            const std::size_t used = std::min<std::size_t>(buffer.bytesused, buffers_[buffer.index].length);
            const bool ok = DecodeFrame(format_, data, used, decoded, &why);
            // Given back only after decoding, because the driver may overwrite a queued buffer.
            // This happens for a failed decode too; otherwise a few broken pictures would leave
            // the driver with no buffers.
            Ioctl(fd_, VIDIOC_QBUF, &buffer);
            // A torn picture now and then is normal for MJPEG webcams; one of another size than
            // agreed is as broken, and dropped the same way.
            if (!ok) continue;
            // The lock covers just the swap, so TakeFrame never waits for a decode. `decoded` gets
            // the previous frame back, and its memory can serve the next picture.
            std::lock_guard<std::mutex> lock(mutex_);
            std::swap(latest_, decoded);
            fresh_ = true;
        }
    }

    int fd_ = -1;
    FrameFormat format_;
    std::vector<Mapped> buffers_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    Frame latest_;
    bool fresh_ = false;
};

}  // namespace

std::vector<V4l2Device> ListV4l2Devices() {
    std::vector<V4l2Device> out;
    std::error_code ec;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        // Takes "video0" and "video12" but not "video" or "video-codec".
        if (name.rfind("video", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos)
            paths.push_back(entry.path().string());
    }
    // Shorter paths first gives numeric order: /dev/video2 comes before /dev/video10, which plain
    // text order would reverse.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const std::string& path : paths) {
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        std::string card;
        if (IsCaptureDevice(fd, &card)) out.push_back({path, card.empty() ? path : card});
        close(fd);
    }
    return out;
}

std::unique_ptr<Source> OpenV4l2(const std::string& path, int width, int height, std::string* error) {
    auto source = std::make_unique<V4l2Source>();
    // On failure the half-opened source is destroyed here, which releases what Open had acquired.
    if (!source->Open(path, width, height, error)) return nullptr;
    return source;
}

}  // namespace platform::camera
