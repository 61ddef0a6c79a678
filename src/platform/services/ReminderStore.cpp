/*
 * Turns reminders into JSON text and back, and guards the file they live in with a separate lock
 * file. Loading is lenient: no path, no readable text or no "reminders" array gives an empty list,
 * and an entry that fails a check is dropped. Saving reports its failures as text. Load and Save
 * do not take the lock themselves, so a caller that reads, changes and writes must hold a Lock
 * across all three steps.
 */
#include "platform/services/ReminderStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileIO.h"

namespace platform::ReminderStore {
namespace {

using nlohmann::json;

// Indexed by the enum's value, so the order must follow NotificationIcon. The names are what the
// file stores: renaming one makes entries already saved with it fail to load.
constexpr std::array<const char*, 6> kIconNames{"bell", "clock", "event", "heart", "message", "star"};

std::optional<NotificationIcon> IconNamed(const std::string& name) {
    for (std::size_t i = 0; i < kIconNames.size(); ++i)
        if (name == kIconNames[i]) return static_cast<NotificationIcon>(i);
    return std::nullopt;
}

json Entry(const Reminder& r) {
    const NotificationParams& p = r.params;
    const Color c = p.smallIconColor;
    return {{"id", p.id},           {"due", r.dueUtcTicks},    {"title", p.title},
            {"message", p.message}, {"ticker", p.ticker},      {"sound", p.sound},
            {"vibrate", p.vibrate}, {"light", p.light},        {"smallIcon", kIconNames[static_cast<int>(p.smallIcon)]},
            {"color", {c.r, c.g, c.b, c.a}}, {"largeIcon", p.largeIcon}, {"timer", r.timerUnit}};
}

template <class Int>
Int Whole(const json& value) {
    // The parser keeps non-negative numbers as unsigned, and these are compared as such first:
    // 18446744073709551615 read as a signed 64-bit value would turn into -1 and pass the range
    // check. For an int, 3000000000 is above 2147483647 and throws. A number with a fraction part,
    // even 2.0, is not an integer to the parser and is refused below.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            throw std::out_of_range("too large");
        return static_cast<Int>(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer()) throw std::invalid_argument("not a whole number");
    const std::int64_t v = value.get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) throw std::out_of_range("out of range");
    return static_cast<Int>(v);
}

// Held to 0..1, so that what is written back is a number again (1e300 would become inf, which
// JSON writes as null).
float Component(const json& value) {
    if (!value.is_number()) throw std::invalid_argument("not a number");
    return static_cast<float>(std::clamp(value.get<double>(), 0.0, 1.0));
}

bool AllOf(const std::string& text, std::size_t from, const char* allowed) {
    return from < text.size() && text.find_first_not_of(allowed, from) == std::string::npos;
}

// Throws on any field of the wrong kind; the caller skips the entry.
Reminder FromEntry(const json& e) {
    Reminder r;
    NotificationParams& p = r.params;
    // at() throws on a missing key, so every field Entry writes is required here. A new field read
    // the same way would drop all entries saved before it existed.
    p.id = Whole<int>(e.at("id"));
    r.dueUtcTicks = Whole<std::int64_t>(e.at("due"));
    if (r.dueUtcTicks < 0 || r.dueUtcTicks > kLatestDueTicks) throw std::out_of_range("due");
    p.title = e.at("title").get<std::string>();
    p.message = e.at("message").get<std::string>();
    p.ticker = e.at("ticker").get<std::string>();
    p.sound = e.at("sound").get<bool>();
    p.vibrate = e.at("vibrate").get<bool>();
    p.light = e.at("light").get<bool>();
    auto icon = IconNamed(e.at("smallIcon").get<std::string>());
    if (!icon) throw std::invalid_argument("icon");
    p.smallIcon = *icon;
    const json& c = e.at("color");
    if (!c.is_array() || c.size() != 4) throw std::invalid_argument("color");
    p.smallIconColor = Color(Component(c[0]), Component(c[1]), Component(c[2]), Component(c[3]));
    p.largeIcon = e.at("largeIcon").get<std::string>();
    r.timerUnit = e.at("timer").get<std::string>();
    // An empty name is allowed and kept; only a non-empty one has to have the form of a timer
    // name.
    if (!r.timerUnit.empty() && !IsTimerName(r.timerUnit)) throw std::invalid_argument("timer");
    return r;
}

}  // namespace

bool IsTimerName(const std::string& unit) {
    static constexpr std::string_view kPrefix = "zentara-reminder-";
    // The prefix has 17 characters, so the hex digits fill positions 17 to 24, the dash is at 25
    // and the id starts at 26.
    constexpr std::size_t kKey = kPrefix.size(), kId = kKey + 9;
    if (unit.size() <= kId || unit.compare(0, kKey, kPrefix) != 0 || unit[kId - 1] != '-') return false;
    // The first character that is not a lower-case hex digit must be the dash itself, which makes
    // the key exactly eight digits long. In "zentara-reminder-0a1b2c3d-m7" it is found at 25; the
    // 'm' at 26 is stepped over, "7" is all digits, and the tail of 2 is within 11, the length of
    // "m2147483648".
    if (unit.find_first_not_of("0123456789abcdef", kKey) != kId - 1) return false;
    return AllOf(unit, unit[kId] == 'm' ? kId + 1 : kId, "0123456789") && unit.size() - kId <= 11;
}

std::string Path() {
    const std::string dir = DataDirectory::Resolve();
    return dir.empty() ? "" : (std::filesystem::path(dir) / "reminders.json").string();
}

std::string ToJson(const std::vector<Reminder>& reminders) {
    json list = json::array();
    for (const Reminder& r : reminders) list.push_back(Entry(r));
    return json{{"reminders", list}}.dump(2) + "\n";
}

std::vector<Reminder> FromJson(const std::string& text) {
    std::vector<Reminder> out;
    // Without exceptions, broken text gives a discarded value, which is not an object and so ends
    // in the empty list. The contains() test must come before the lookup, because operator[] on a
    // const object needs the key to exist.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object() || !doc.contains("reminders") || !doc["reminders"].is_array()) return out;
    for (const json& entry : doc["reminders"]) {
        try {
            out.push_back(FromEntry(entry));
        } catch (const std::exception&) {
            // one bad entry costs only itself
        }
    }
    return out;
}

std::vector<Reminder> Load() {
    const std::string path = Path();
    if (path.empty()) return {};
    auto text = FileIO::ReadAllText(path, 1u << 20);
    return text ? FromJson(*text) : std::vector<Reminder>{};
}

std::optional<std::string> Save(const std::vector<Reminder>& reminders) {
    const std::string path = Path();
    if (path.empty()) return "no data directory for the reminders";
    if (reminders.empty()) {
        std::error_code ec;
        // A file that is already gone is no error to remove(), so saving an empty list twice
        // succeeds.
        std::filesystem::remove(path, ec);
        if (ec) return "cannot remove " + path + ": " + ec.message();
        return std::nullopt;
    }
    if (auto error = DataDirectory::Ensure(std::filesystem::path(path).parent_path().string())) return error;
    return FileIO::WriteAllText(path, ToJson(reminders));
}

Lock Lock::Take(bool wait) {
    const std::string path = Path();
    if (path.empty()) return {State::Failed, -1, "no data directory for the reminders"};
    // The lock has a file of its own because Save removes reminders.json when the list is empty,
    // and a lock held on a removed file would not stop a process that creates a new one.
    const std::filesystem::path lockPath = std::filesystem::path(path).replace_filename("reminders.lock");
    if (auto why = DataDirectory::Ensure(lockPath.parent_path().string())) return {State::Failed, -1, *why};
    // Close-on-exec matters here: a program started while the lock is held would otherwise inherit
    // the descriptor and keep the lock after this process closes its own.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {State::Failed, -1, "cannot open " + lockPath.string() + ": " + std::strerror(errno)};
    int r;
    // A signal can interrupt the wait, which is then simply taken up again.
    do r = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (r != 0 && errno == EINTR);
    if (r == 0) return {State::Held, fd, ""};
    // Kept before close(), which may overwrite errno.
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) return {State::Busy, -1, "the reminders are in use by another process"};
    return {State::Failed, -1, "cannot lock " + lockPath.string() + ": " + std::strerror(why)};
}

Lock::Lock(Lock&& other) noexcept : state_(other.state_), fd_(other.fd_), error_(std::move(other.error_)) {
    // The source gives up the descriptor, so that its destructor does not close it and drop the
    // lock the new object now holds.
    other.fd_ = -1;
}

Lock::~Lock() {
    if (fd_ >= 0) close(fd_);  // closing lets the lock go
}

}  // namespace platform::ReminderStore
