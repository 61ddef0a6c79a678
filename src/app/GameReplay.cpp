#include "app/GameReplay.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>

#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Permission.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"

namespace zentara {
namespace {

using platform::PlayerPrefs;
using Replay::Header;
namespace fs = std::filesystem;

// The setting that names the data directory: a replay has its own, so it is never recorded.
constexpr std::string_view kDataDirSetting = "storage.dataDir";
// Replays a file may be at most: a frame line is some tens of bytes, an hour at 60 frames a
// second a few megabytes; anything far larger is not a replay.
constexpr std::uintmax_t kMaxReplayBytes = std::uintmax_t{1} << 30;

template <class T>
std::string Text(T value) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::vector<Replay::PrefEntry> StoreEntries() {
    std::vector<Replay::PrefEntry> entries;
    for (const std::string& key : PlayerPrefs::Keys()) {
        switch (PlayerPrefs::TypeOf(key)) {
            case PlayerPrefs::EntryType::Int: entries.push_back({key, 'i', Text(PlayerPrefs::GetInt(key))}); break;
            case PlayerPrefs::EntryType::Float: entries.push_back({key, 'f', Text(PlayerPrefs::GetFloat(key))}); break;
            case PlayerPrefs::EntryType::String: entries.push_back({key, 's', PlayerPrefs::GetString(key)}); break;
            case PlayerPrefs::EntryType::None: break;
        }
    }
    return entries;
}

bool StoreEntry(const Replay::PrefEntry& e) {
    if (e.type == 'i') {
        int value = 0;
        auto [end, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), value);
        return ec == std::errc() && end == e.value.data() + e.value.size() && PlayerPrefs::SetInt(e.key, value);
    }
    if (e.type == 'f') {
        float value = 0;
        auto [end, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), value);
        return ec == std::errc() && end == e.value.data() + e.value.size() && PlayerPrefs::SetFloat(e.key, value);
    }
    return PlayerPrefs::SetString(e.key, e.value);
}

const char* Flag(bool on) { return on ? "1" : "0"; }

std::string ReplayName() {
    std::string stamp = platform::Clock::UtcText(platform::Clock::UtcNowTicks());  // "2026-12-30 04:50:12 UTC"
    stamp = stamp.substr(0, 19);
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = c == ' ' ? '_' : '-';
    return "game-" + stamp + ".zreplay";
}

// The kept replays' folder with room for one more: the oldest beyond `keep - 1` go.
std::string KeptReplayPath(long keep, std::string* error) {
    const fs::path folder = fs::path(platform::DataDirectory::Resolve()) / "replays";
    if (auto problem = platform::DataDirectory::Ensure(folder.string())) {
        *error = *problem;
        return {};
    }
    std::vector<fs::path> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".zreplay") kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());  // the names sort by their time
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) <= kept.size(); ++i) fs::remove(kept[i], ec);
    fs::path path = folder / ReplayName();
    for (int n = 2; fs::exists(path, ec); ++n) path = folder / (path.stem().string() + "-" + Text(n) + ".zreplay");
    return path.string();
}

std::optional<std::string> ReadReplayText(const std::string& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxReplayBytes) {
        *error = path + ": " + (ec ? "cannot be read (" + ec.message() + ")" : "too large to be a replay");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof()) {
        *error = path + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

// The recorded game's options over the given ones (the window, the frames, the screenshot).
GameOptions ReplayedOptions(GameOptions o, const Replay::Recording& r) {
    const Header& h = r.header;
    auto number = [&](const char* name) -> std::optional<long> {
        const auto text = h.Option(name);
        long n = 0;
        if (!text) return std::nullopt;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
        if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return n;
    };
    o.seed = h.seed;
    o.scene = static_cast<int>(number("scene").value_or(0));
    if (auto level = number("level"); level && *level >= 1 && *level <= std::numeric_limits<int>::max()) o.level = static_cast<int>(*level);
    if (auto mode = number("mode"); mode && (*mode == 0 || *mode == 1)) o.mode = static_cast<int>(*mode);
    if (auto view = h.Option("view")) o.view = ViewChoiceFromName(*view);
    o.autoplay = false;  // the autoplay's input is in the recording
    const long recorded = static_cast<long>(r.frames.size());
    o.frames = o.frames ? std::min(*o.frames, recorded) : recorded;
    return o;
}

// A replay file is outside input (a bug report may come from anyone): of its settings, those
// that choose where the data lives, the build's own, and the program a reminder runs are not taken.
bool TakenFromReplay(std::string_view key) {
    return key != kDataDirSetting && !key.starts_with("codec.") && !key.starts_with("notifications.");
}

// A fresh store in `dir` with the recorded entries, the recorded settings in effect, and HOME
// and the XDG folders inside `dir`, so that the replay writes nothing of the player's.
std::optional<std::string> PrepareCopy(const Header& h, const std::string& dir) {
    for (const auto& [key, value] : h.settings)
        if (TakenFromReplay(key)) platform::Settings::Set(key, value);
    platform::Settings::SetString(kDataDirSetting, dir + "/data");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        setenv(name, (dir + "/" + name).c_str(), 1);
    if (auto error = PlayerPrefs::Open(dir + "/data")) return error;
    for (const auto& entry : h.prefs)
        if (!StoreEntry(entry)) return "the replay's store entry \"" + entry.key + "\" cannot be stored in the copy";
    return std::nullopt;
}

// The platform's start choices of the recording, over what this backend set.
void ApplyRecordedPlatform(const Header& h) {
    auto on = [&](const char* name) { return h.Option(name).value_or("0") == "1"; };
    platform::AdNetwork::SetPlayerCloses(on("playerCloses"));
    platform::Permission::UseDialog(on("dialog"));
    platform::SystemInfo::supportsGyroscope = on("gyroscope");
    platform::SystemInfo::supportsAccelerometer = on("accelerometer");
    // A replay shows no reminders and opens no pages in the player's browser.
    platform::LocalNotifications::SetDesktopDelivery(false);
    platform::Application::urlOpener = nullptr;
}

// A folder of the replay's own, removed with everything in it when the replay ends.
struct ReplayFolder {
    std::string path;
    ReplayFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zentara-replay-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ReplayFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

Header RecordingHeader(const GameOptions& options) {
    Header h;
    h.seed = options.seed.value_or(0);
    h.clockUtc = platform::Clock::UtcNowTicks();
    h.clockOffsetSeconds = (platform::Clock::NowTicks() - h.clockUtc + platform::Clock::TicksPerSecond / 2) /
                           platform::Clock::TicksPerSecond;
    h.options.emplace_back("scene", Text(options.scene));
    if (options.level) h.options.emplace_back("level", Text(*options.level));
    if (options.mode) h.options.emplace_back("mode", Text(*options.mode));
    if (options.view) h.options.emplace_back("view", ViewChoiceName(*options.view));
    h.options.emplace_back("playerCloses", Flag(platform::AdNetwork::playerCloses()));
    h.options.emplace_back("dialog", Flag(platform::Permission::usesDialog()));
    h.options.emplace_back("gyroscope", Flag(platform::SystemInfo::supportsGyroscope));
    h.options.emplace_back("accelerometer", Flag(platform::SystemInfo::supportsAccelerometer));
    for (auto& setting : platform::Settings::Effective())
        if (setting.first != kDataDirSetting) h.settings.push_back(std::move(setting));
    h.prefs = StoreEntries();
    return h;
}

std::unique_ptr<Replay::Recorder> OpenRecorder(const GameOptions& options, std::string* error) {
    std::string path = options.record;
    if (path.empty()) {
        const std::int64_t keep = platform::Settings::GetInt("replay.keep", 0);
        if (keep <= 0) return nullptr;
        path = KeptReplayPath(std::min<std::int64_t>(keep, 1000), error);
        if (path.empty()) return nullptr;
    }
    return Replay::Recorder::Create(path, error);
}

int PlayReplay(const GameOptions& given, const ReplayRunners& runners) {
    std::string error;
    const auto text = ReadReplayText(given.replay, &error);
    std::optional<Replay::Recording> recording;
    if (text) recording = Replay::Read(*text, given.replay, &error);
    if (!recording) {
        platform::Log::Error(error);
        return 1;
    }
    if (recording->frames.empty()) {
        platform::Log::Error(recording->problem);
        return 1;
    }
    ReplayFolder folder;
    if (folder.path.empty()) {
        platform::Log::Error("cannot make a folder for the replay's copy of the save");
        return 1;
    }
    if (auto problem = PrepareCopy(recording->header, folder.path)) {
        platform::Log::Error(*problem);
        PlayerPrefs::Close();
        return 1;
    }
    const GameOptions options = ReplayedOptions(given, *recording);
    std::cout << "seed: " << *options.seed << '\n' << std::flush;
    Replay::Player player(std::move(*recording));
    auto start = [&] {
        ApplyRecordedPlatform(player.header());
        player.Start();
    };
    std::optional<int> code;
    if (!options.headless) code = runners.runWindow(options, start);
    if (!code) {
        start();
        code = runners.runHeadless(options);
    }
    player.Stop();
    PlayerPrefs::Close();
    if (const std::string problem = player.Problem(); !problem.empty()) {
        platform::Log::Error(problem);
        return 1;
    }
    return *code;
}

}  // namespace zentara
