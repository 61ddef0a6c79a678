// compare_pictures BEFORE.png AFTER.png [STEP] [SHARE] [MEAN]: whether two frames of the same
// scene match up to rounding. Prints the share of pixels off by more than STEP (default 24 of
// 255), the mean channel difference and the largest; exits 1 when the share exceeds SHARE
// (default 0.01) or the mean exceeds MEAN (default 1.5), 2 when a file cannot be read or the
// sizes differ. Used to hold a renderer change to the pictures of the build before it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureDiff.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"

namespace {

bool Load(const char* path, platform::Texture2D& into) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    return !bytes.empty() && platform::ImageConversion::LoadImage(into, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: compare_pictures BEFORE.png AFTER.png [STEP] [SHARE] [MEAN]\n");
        return 2;
    }
    const int step = argc > 3 ? std::atoi(argv[3]) : 24;
    const double share = argc > 4 ? std::atof(argv[4]) : 0.01;
    const double mean = argc > 5 ? std::atof(argv[5]) : 1.5;
    platform::Texture2D before(1, 1), after(1, 1);
    if (!Load(argv[1], before) || !Load(argv[2], after)) {
        std::fprintf(stderr, "compare_pictures: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    if (before.width() != after.width() || before.height() != after.height()) {
        std::fprintf(stderr, "compare_pictures: %dx%d against %dx%d\n", before.width(), before.height(), after.width(),
                     after.height());
        return 2;
    }
    const zentara::bench::PictureDiff d =
        zentara::bench::ComparePictures(before.pixels(), after.pixels(), before.width(), before.height(), step);
    const bool close = d.shareOver <= share && d.meanDifference <= mean;
    std::printf("%s: %.4f%% of pixels off by more than %d, mean %.3f, largest %d: %s\n", argv[2], d.shareOver * 100,
                step, d.meanDifference, d.largest, close ? "same picture" : "DIFFERENT");
    return close ? 0 : 1;
}
