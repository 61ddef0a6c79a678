// What webcams send, turned into pictures: YUYV and MJPEG (with and without Huffman tables).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/device/camera/FrameDecode.h"
#include "platform/device/camera/V4l2Source.h"

using namespace platform::camera;

namespace zentara::test {
namespace {

const std::uint8_t* Pixel(const Frame& f, int x, int y) { return &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4]; }

TEST(FrameDecodeTest, YuyvGivesStudioRangeColoursAndRowsBottomUp) {
    // Two rows of two pixels: black and white on top, a red and a blue below (BT.601 values).
    const std::uint8_t data[] = {16, 128, 235, 128, /* pad */ 0, 0, 0, 0,
                                 81, 90, 41, 240, 0, 0, 0, 0};
    Frame f;
    ASSERT_TRUE(DecodeYuyv(data, sizeof data, 2, 2, 8, f));
    ASSERT_EQ(f.width, 2);
    ASSERT_EQ(f.height, 2);
    auto expect = [&](int x, int y, int r, int g, int b) {
        const std::uint8_t* p = Pixel(f, x, y);
        EXPECT_NEAR(p[0], r, 3) << x << "," << y;
        EXPECT_NEAR(p[1], g, 3) << x << "," << y;
        EXPECT_NEAR(p[2], b, 3) << x << "," << y;
        EXPECT_EQ(p[3], 255);
    };
    expect(0, 1, 0, 0, 0);        // the first row on top
    expect(1, 1, 255, 255, 255);
    expect(0, 0, 255, 0, 0);      // Y 81, U 90, V 240: red
    expect(1, 0, 208, 0, 0);      // Y 41 with the same chroma: a darker red
}

TEST(FrameDecodeTest, YuyvThatDoesNotFitItsSizeIsRefused) {
    std::vector<std::uint8_t> data(2 * 2 * 2);
    Frame f;
    EXPECT_FALSE(DecodeYuyv(data.data(), data.size(), 2, 3, 4, f));  // a row short
    EXPECT_FALSE(DecodeYuyv(data.data(), data.size(), 3, 2, 6, f));  // odd width
    EXPECT_FALSE(DecodeYuyv(data.data(), data.size(), 2, 2, 2, f));  // rows shorter than the width
}

std::vector<std::uint8_t> EncodeJpeg(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            const bool left = x < w / 2, top = y < h / 2;
            p[0] = top ? 220 : 30;
            p[1] = left ? 200 : 40;
            p[2] = 60;
        }
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func([](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    }, &out, w, h, 3, rgb.data(), 95);
    return out;
}

// Many webcams leave the Huffman tables out of each MJPEG picture: the standard ones apply.
std::vector<std::uint8_t> WithoutHuffmanTables(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA) {
        const std::size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        if (jpeg[i + 1] != 0xC4) out.insert(out.end(), jpeg.begin() + i, jpeg.begin() + i + 2 + length);
        i += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + i, jpeg.end());
    return out;
}

TEST(FrameDecodeTest, MjpegPicturesDecodeWithOrWithoutTheirHuffmanTables) {
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(64, 48);
    const std::vector<std::uint8_t> bare = WithoutHuffmanTables(jpeg);
    ASSERT_LT(bare.size(), jpeg.size());
    for (const auto* data : {&jpeg, &bare}) {
        Frame f;
        std::string why;
        ASSERT_TRUE(DecodeJpeg(data->data(), data->size(), 64, 48, f, &why)) << why;
        ASSERT_EQ(f.width, 64);
        ASSERT_EQ(f.height, 48);
        // The picture's top-left quarter (red and green high) is at the frame's top rows.
        const std::uint8_t* topLeft = Pixel(f, 8, 40);
        EXPECT_NEAR(topLeft[0], 220, 12);
        EXPECT_NEAR(topLeft[1], 200, 12);
        const std::uint8_t* bottomRight = Pixel(f, 56, 8);
        EXPECT_NEAR(bottomRight[0], 30, 12);
        EXPECT_NEAR(bottomRight[1], 40, 12);
        EXPECT_EQ(topLeft[3], 255);
    }
}

TEST(FrameDecodeTest, DamagedPicturesAreRefusedWithAReason) {
    std::vector<std::uint8_t> jpeg = EncodeJpeg(32, 32);
    Frame f;
    std::string why;
    const std::uint8_t noise[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodeJpeg(noise, sizeof noise, 32, 32, f, &why));
    EXPECT_FALSE(why.empty());
    jpeg.resize(40);  // cut off inside the headers
    EXPECT_FALSE(DecodeJpeg(jpeg.data(), jpeg.size(), 32, 32, f, &why));
}

// The size a JPEG's frame header claims, rewritten (the data after it stays that of the real picture).
std::vector<std::uint8_t> ClaimingSize(std::vector<std::uint8_t> jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 <= jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
        jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(height);
        jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(width);
        return jpeg;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// What the capture thread gets from a damaged webcam: each is dropped without the decoder
// allocating for the size it claims, and a good picture of the agreed size still comes through.
TEST(FrameDecodeTest, APictureOfAnotherSizeThanAgreedIsDroppedBeforeItsSizeIsAllocated) {
    const std::vector<std::uint8_t> good = EncodeJpeg(32, 32);
    std::vector<std::uint8_t> shortHuge = ClaimingSize(good, 65500, 65500);
    shortHuge.resize(std::min<std::size_t>(shortHuge.size(), 630));
    const std::vector<std::uint8_t> yuyv(32 * 2 * 32, 128);
    struct Case {
        const char* what;
        FrameFormat agreed;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"a short MJPEG frame claiming 65500 x 65500", {FrameEncoding::Mjpeg, 32, 32, 0}, shortHuge},
        {"an MJPEG frame claiming 65336 x 4451", {FrameEncoding::Mjpeg, 32, 32, 0}, ClaimingSize(good, 65336, 4451)},
        {"an MJPEG frame one row taller", {FrameEncoding::Mjpeg, 32, 32, 0}, ClaimingSize(good, 32, 33)},
        {"a good MJPEG picture of another size", {FrameEncoding::Mjpeg, 64, 48, 0}, good},
        {"MJPEG with no size agreed", {FrameEncoding::Mjpeg, 0, 0, 0}, good},
        {"a YUYV frame a row short", {FrameEncoding::Yuyv, 32, 33, 64}, yuyv},
        {"YUYV rows claiming more bytes than the frame has", {FrameEncoding::Yuyv, 32, 32, 1 << 20}, yuyv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f;
        std::string why;
        EXPECT_FALSE(DecodeFrame(c.agreed, c.data.data(), c.data.size(), f, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_LE(f.rgba.capacity(), 64u * 48 * 4);
    }
    Frame f;
    std::string why;
    ASSERT_TRUE(DecodeFrame({FrameEncoding::Mjpeg, 32, 32, 0}, good.data(), good.size(), f, &why)) << why;
    EXPECT_EQ(f.width, 32);
    EXPECT_EQ(f.rgba.size(), 32u * 32 * 4);
    ASSERT_TRUE(DecodeFrame({FrameEncoding::Yuyv, 32, 32, 64}, yuyv.data(), yuyv.size(), f, &why));
    EXPECT_EQ(f.rgba.size(), 32u * 32 * 4);
}

TEST(V4l2Test, AFileThatIsNoCaptureDeviceDoesNotOpen) {
    std::string why;
    EXPECT_EQ(OpenV4l2("/dev/null", 640, 480, &why), nullptr);
    EXPECT_NE(why.find("/dev/null"), std::string::npos);
    EXPECT_EQ(OpenV4l2("/no/such/video7", 640, 480, &why), nullptr);
    for (const V4l2Device& d : ListV4l2Devices()) {  // whatever this machine has is a real camera
        EXPECT_EQ(d.path.rfind("/dev/video", 0), 0u);
        EXPECT_FALSE(d.name.empty());
    }
}

}  // namespace
}  // namespace zentara::test
