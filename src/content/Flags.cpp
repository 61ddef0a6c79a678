/*
 * Keeps the game's flag pictures in one list whose positions serve as flag indexes everywhere
 * else. The first call to Sprites runs LoadAll over Codes, where several threads call Load to
 * read, decode and halve one picture at a time, and then fills each gap with the texture of
 * UnknownFlag. Codes, Sprites and UnknownFlag each keep their result in a function-local static,
 * so the work is done on first use and the returned references stay good for the rest of the run.
 * Load and LoadAll cache nothing and read the files again on each call.
 */
#include "content/Flags.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/log/Log.h"
#include "platform/render/ImageConversion.h"
#include "platform/device/Threads.h"
#include "platform/storage/AssetDir.h"
#include "platform/storage/FileIO.h"

using namespace platform;

namespace zentara::Flags {
namespace {

// The first 51 are the countries of the first releases, in their order (servers store the
// indexes); the rest of the ISO list follows alphabetically. Append only.
const char* const kCodes[] = {
    "de", "fr", "it", "es", "gb", "us", "nl", "be", "at", "ch", "se", "no", "dk", "fi", "is", "pl", "ru", "ua",
    "ie", "pt", "gr", "tr", "jp", "kr", "cn", "in", "br", "ar", "mx", "ca", "au", "nz", "ng", "eg", "cl", "co",
    "pe", "ve", "hu", "cz", "ro", "bg", "hr", "th", "vn", "id", "ph", "sg", "lt", "lv", "ee",
    "ad", "ae", "af", "ag", "ai", "al", "am", "ao", "aq", "as", "aw", "ax", "az", "ba", "bb", "bd", "bf", "bh",
    "bi", "bj", "bl", "bm", "bn", "bo", "bq", "bs", "bt", "bv", "bw", "by", "bz", "cc", "cd", "cf", "cg", "ci",
    "ck", "cm", "cr", "cu", "cv", "cw", "cx", "cy", "dj", "dm", "do", "dz", "ec", "eh", "er", "et", "fj", "fk",
    "fm", "fo", "ga", "gd", "ge", "gf", "gg", "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gs", "gt", "gu", "gw",
    "gy", "hk", "hm", "hn", "ht", "il", "im", "io", "iq", "ir", "je", "jm", "jo", "ke", "kg", "kh", "ki", "km",
    "kn", "kp", "kw", "ky", "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lu", "ly", "ma", "mc", "md", "me",
    "mf", "mg", "mh", "mk", "ml", "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mu", "mv", "mw", "my", "mz",
    "na", "nc", "ne", "nf", "ni", "np", "nr", "nu", "om", "pa", "pf", "pg", "pk", "pm", "pn", "pr", "ps", "pw",
    "py", "qa", "re", "rs", "rw", "sa", "sb", "sc", "sd", "sh", "si", "sj", "sk", "sl", "sm", "sn", "so", "sr",
    "ss", "st", "sv", "sx", "sy", "sz", "tc", "td", "tf", "tg", "tj", "tk", "tl", "tm", "tn", "to", "tt", "tv",
    "tw", "tz", "ug", "um", "uy", "uz", "va", "vc", "vg", "vi", "vu", "wf", "ws", "ye", "yt", "za", "zm", "zw",
};

// The pictures are 320 × 240 with a transparent margin; no screen shows a flag larger than half
// that, and 250 of them at full size would hold 77 MB.
std::shared_ptr<Texture2D> Halved(const Texture2D& full, const std::string& name) {
    // Integer division drops the last column or row of an odd size: 321 × 240 gives 160 × 120.
    // Because of this, the loops below never read past the edge of the full picture.
    const int w = full.width() / 2, h = full.height() / 2;
    auto half = Texture2D::Create(w, h, name);
    const auto& in = full.pixels();
    auto& out = half->mutablePixels();
    // Pixels lie row by row, four bytes each, so channel c of (x, y) is at (y * width + x) * 4 +
    // c.
    const auto at = [&](int x, int y, int c) { return in[(static_cast<std::size_t>(y) * full.width() + x) * 4 + c]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Each output pixel is the mean of a 2 × 2 block, channel by channel. The sum is
                // held in an int because four bytes can reach 1020.
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing by 4 rounds to the nearest value: 10, 10, 11, 11 sum to
                // 42 and give 11, where plain division would give 10. Four times 255 still gives
                // 255, so the cast loses nothing.
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

}  // namespace

std::shared_ptr<Sprite> Load(const std::string& file, const std::string& name) {
    const std::string path = AssetDir::File("flags/" + file);
    if (path.empty()) return nullptr;
    const auto bytes = FileIO::ReadAllBytes(path, 4u << 20);
    if (!bytes) return nullptr;
    // The 1 × 1 size is only a start; LoadImage puts the decoded picture, with its own size, into
    // this texture.
    auto full = Texture2D::Create(1, 1, name);
    // A picture under 2 pixels in either direction would halve to nothing, so it counts as
    // unreadable.
    if (!ImageConversion::LoadImage(*full, *bytes) || full->width() < 2 || full->height() < 2) return nullptr;
    return Sprite::Create(Halved(*full, name), {}, {0.5f, 0.5f}, name);
}

const std::vector<std::string>& Codes() {
    static const std::vector<std::string> codes(std::begin(kCodes), std::end(kCodes));
    return codes;
}

// The pictures are decoded on a few threads at once: one at a time, the list held up the first
// scene that shows a flag for about a third of a second.
std::vector<std::shared_ptr<Sprite>> LoadAll(const std::vector<std::string>& codes) {
    // Sized before the threads start and never resized while they run. Each worker writes only the
    // slots it has drawn, so the vector needs no lock.
    std::vector<std::shared_ptr<Sprite>> out(codes.size());
    // The calling thread counts as one of the workers. Sixteen available threads give 4 workers,
    // so 3 are started; a reported 0 gives 1, and everything runs on the caller.
    const unsigned workers = std::clamp(ThreadsAvailable(), 1u, 4u);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to exactly one worker, so a slow picture holds up
        // only the worker that drew it. Each worker stops at its first index past the end.
        for (std::size_t i = next++; i < codes.size(); i = next++) out[i] = Load(codes[i] + ".png", codes[i]);
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // The workers use out, next and codes by reference, so all of them must have finished before
    // this function returns. Destroying a std::thread that was not joined would also end the
    // program.
    for (std::thread& thread : threads) thread.join();
    return out;
}

const std::vector<std::shared_ptr<Sprite>>& Sprites() {
    static const std::vector<std::shared_ptr<Sprite>> sprites = [] {
        std::vector<std::shared_ptr<Sprite>> out = LoadAll(Codes());
        std::string missing;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i]) continue;
            missing += (missing.empty() ? "" : " ") + Codes()[i];
            // A new sprite around the shared texture, since UnknownFlag's own sprite is named
            // "unknown" and entries here must carry their code as their name.
            out[i] = Sprite::Create(UnknownFlag()->texture, {}, {0.5f, 0.5f}, Codes()[i]);
        }
        if (!missing.empty()) Log::Warning("flag pictures missing from the game's files (" + missing + ")");
        return out;
    }();
    return sprites;
}

std::shared_ptr<Sprite> UnknownFlag() {
    static const std::shared_ptr<Sprite> sprite = [] {
        // Goes through Load like the country flags, so this picture is halved too.
        if (auto earth = Load("_earth_pernefeldt.png", "unknown")) return earth;
        // Without the shipped files: a plain grey field, still shaped like a flag.
        auto texture = Texture2D::Create(48, 32, "unknown");
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) texture->SetPixel(x, y, Color::Hex(0x707080));
        return Sprite::Create(texture, {}, {0.5f, 0.5f}, "unknown");
    }();
    return sprite;
}

// Compares exactly, from the front: "de" gives 0 and "it" gives 2, while "DE" or an empty code
// gives -1.
int IndexOf(const std::string& code) {
    const auto& codes = Codes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

}  // namespace zentara::Flags
