/*
 * Writes a recording as lines of text and reads it back. HeaderText, FrameLine and EndLine build
 * the lines from small token helpers and, but for the version line, close them with Sealed; Read
 * takes them apart again with Unsealed, Split and the Read helpers. A frame line holds the
 * differences from the frame before, so frames must be written and read in order with none left
 * out. Both halves share the escaping rule in Plain, and a token changed on one side needs the
 * same change on the other.
 */
#include "app/ReplayFile.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace zentara::Replay {

using namespace platform;  // the engine's input, math and HTTP types a recording is made of

namespace {

using detail::InputEvent;
using Kind = InputEvent::Kind;

// The space at the end is part of the match: Read parses what follows it as the version number.
constexpr std::string_view kMagic = "zentara-replay ";

// ---- writing ----

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // The bytes are taken as unsigned char, since a negative char would change the upper bits of
    // the hash. The product wraps at 32 bits, which the hash needs.
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string Sealed(std::string line) {
    // Room for " #", eight digits and the closing null, 11 bytes in all. The padding with zeros
    // keeps the check at the ten characters Unsealed asks for: the hash 0x1a2b is written "
    // #00001a2b".
    char check[12];
    std::snprintf(check, sizeof check, " #%08x", Fnv1a(line));
    return line + check + "\n";
}

// The printable characters left out have a meaning in the format: '%' starts an escape, '~' is the
// empty text, ',' parts values, '=' ends a tag and '#' starts the check. The space, which parts
// fields, falls out with the control bytes. A new separator must be excluded here too.
bool Plain(unsigned char c) { return c > ' ' && c < 0x7F && c != '%' && c != '~' && c != ',' && c != '=' && c != '#'; }

// "a b~" becomes "a%20b%7E". As a real '~' is escaped, a bare one can only be the empty text.
std::string Escape(std::string_view text) {
    if (text.empty()) return "~";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Plain(c)) out += static_cast<char>(c);
        else out += {'%', hex[c >> 4], hex[c & 0xF]};
    }
    return out;
}

template <class T>
std::string Number(T value) {
    // The longest number needs 24 characters (a double such as -1.7976931348623157e+308), so
    // to_chars has room and its error code is not looked at.
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string Vec(Vector2 v) { return Number(v.x) + "," + Number(v.y); }
std::string Vec(Vector3 v) { return Number(v.x) + "," + Number(v.y) + "," + Number(v.z); }

// The table in ReadToken lists the same tags without their '='; the two must agree.
const char* EventTag(Kind kind) {
    switch (kind) {
        case Kind::KeyDown: return "kd=";
        case Kind::KeyUp: return "ku=";
        case Kind::TouchBegin: return "tb=";
        case Kind::TouchMove: return "tm=";
        case Kind::TouchEnd: return "te=";
        case Kind::TouchCancel: return "tc=";
    }
    return "";
}

std::string EventToken(const InputEvent& e) {
    std::string token = EventTag(e.kind);
    if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) return token + Number(static_cast<int>(e.key));
    return token + Number(e.fingerId) + "," + Vec(e.position);
}

// No slots give "js=", one empty slot gives "js=~", so ReadJoysticks can tell them apart.
std::string JoystickToken(const std::vector<std::string>& slots) {
    std::string token = "js=";
    for (std::size_t i = 0; i < slots.size(); ++i) token += (i ? "," : "") + Escape(slots[i]);
    return token;
}

// Exact, part by part: the smallest turn of the head counts as a change, and so does the same
// rotation with all signs flipped.
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

void AppendLevels(std::string& line, const detail::InputLevels& now, const detail::InputLevels* before) {
    if (!before || !(now.mouse == before->mouse)) line += " m=" + Vec(now.mouse);
    // If one axis goes from 0 to 0.5 and the others rest, only that one is written. An axis the
    // frame before did not have is written whatever its value.
    for (const auto& [name, value] : now.axes) {
        if (before) {
            auto it = before->axes.find(name);
            if (it != before->axes.end() && it->second == value) continue;
        }
        line += " ax=" + Escape(name) + "," + Number(value);
    }
    if (!before || now.joysticks != before->joysticks) line += " " + JoystickToken(now.joysticks);
    if (!before || !(now.acceleration == before->acceleration)) line += " ac=" + Vec(now.acceleration);
    const Quaternion& h = now.head;
    // The head is written only when a pose was fed, so a first frame may have no hd token. The
    // first pose fed is written even if its numbers equal the old ones.
    if (now.headFed && (!before || !before->headFed || !Same(h, before->head)))
        line += " hd=" + Number(h.x) + "," + Number(h.y) + "," + Number(h.z) + "," + Number(h.w);
    if (!before || now.touchSupported != before->touchSupported) line += now.touchSupported ? " ts=1" : " ts=0";
}

// ReadHttp expects these six values in this order. Commas and line breaks in the URL, body or
// error become %2C and %0A, which keeps a whole answer in one token.
std::string HttpToken(const Http::Outcome& o) {
    return "h=" + Number(o.serial) + "," + Number(o.status) + "," + (o.failed ? "1" : "0") + "," + Escape(o.url) + "," +
           Escape(o.body) + "," + Escape(o.error);
}

// ---- reading ----

std::optional<std::string> Unescape(std::string_view text) {
    if (text == "~") return std::string();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (Plain(c)) {
            out += static_cast<char>(c);
            continue;
        }
        unsigned value = 0;
        // An escape needs two more characters: for "%4" i + 2 equals the size, and the text is
        // refused. So is any other byte that Escape would not have left bare.
        if (c != '%' || i + 2 >= text.size()) return std::nullopt;
        auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars reports success for "%4G" after reading the one digit; only the end position
        // shows that the second is bad.
        if (ec != std::errc() || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    if (out.empty()) return std::nullopt;  // the empty text is written "~", never as nothing
    return out;
}

// The whole text must be the number: "12x" is refused. `out` may hold the 12 by then, so a caller
// must drop it when this returns false.
template <class T>
bool Parse(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Returns at least one part: "" gives one empty part, "1,,2" gives three. ReadHeaderLine relies on
// this when it takes fields[0].
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The fold runs from left to right, so parts and outputs pair up in order. It stops at the first
// part that does not read and leaves the outputs after it as they were.
template <class... T>
bool ParseAll(const std::vector<std::string_view>& parts, T&... out) {
    if (parts.size() != sizeof...(T)) return false;
    std::size_t i = 0;
    return (Parse(parts[i++], out) && ...);
}

// The text of a line without its check, or nothing when the check does not match.
std::optional<std::string_view> Unsealed(std::string_view line) {
    // Escaped texts hold neither a space nor '#', so the last " #" is the check's own. Ten
    // characters are these two and eight digits.
    const std::size_t mark = line.rfind(" #");
    if (mark == std::string_view::npos || line.size() - mark != 10) return std::nullopt;
    std::uint32_t check = 0;
    auto [end, ec] = std::from_chars(line.data() + mark + 2, line.data() + line.size(), check, 16);
    if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
    if (Fnv1a(line.substr(0, mark)) != check) return std::nullopt;
    return line.substr(0, mark);
}

bool ReadEvent(Kind kind, std::string_view value, Frame& f) {
    InputEvent e{kind, KeyCode::None, 0, {}};
    if (kind == Kind::KeyDown || kind == Kind::KeyUp) {
        int key = 0;
        // The range is checked before the cast, so a KeyCode made here lies above 0 and below
        // Count.
        if (!Parse(value, key) || key <= 0 || key >= static_cast<int>(KeyCode::Count)) return false;
        e.key = static_cast<KeyCode>(key);
    } else if (!ParseAll(Split(value, ','), e.fingerId, e.position.x, e.position.y) || e.fingerId < 0) {
        return false;
    }
    f.input.events.push_back(e);
    return true;
}

bool ReadHttp(std::string_view value, Frame& f) {
    const auto parts = Split(value, ',');
    if (parts.size() != 6) return false;
    Http::Outcome o;
    int failed = 0;
    auto url = Unescape(parts[3]), body = Unescape(parts[4]), error = Unescape(parts[5]);
    // The outcome joins the frame only after all six parts have read; the failed flag must be
    // exactly 0 or 1.
    if (!Parse(parts[0], o.serial) || !Parse(parts[1], o.status) || !Parse(parts[2], failed) || failed < 0 || failed > 1 ||
        !url || !body || !error)
        return false;
    o.failed = failed == 1;
    o.url = std::move(*url);
    o.body = std::move(*body);
    o.error = std::move(*error);
    f.http.push_back(std::move(o));
    return true;
}

bool ReadJoysticks(std::string_view value, Frame& f) {
    // The token lists every slot, so the slots copied from the frame before must go first or the
    // new ones would be added behind them.
    f.input.levels.joysticks.clear();
    if (value.empty()) return true;
    for (std::string_view part : Split(value, ',')) {
        auto name = Unescape(part);
        if (!name) return false;
        f.input.levels.joysticks.push_back(std::move(*name));
    }
    return true;
}

bool ReadFlag(std::string_view value, bool& out) {
    if (value != "0" && value != "1") return false;
    out = value == "1";
    return true;
}

// False for an unknown tag or a value that does not read, which makes Read stop at this frame. The
// two flags tell ReadFrame whether size and focus were given.
bool ReadToken(std::string_view token, Frame& f, bool& sawSize, bool& sawFocus) {
    if (token == "q") return f.quit = true;
    const std::size_t eq = token.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view tag = token.substr(0, eq), value = token.substr(eq + 1);
    auto& levels = f.input.levels;
    static const std::map<std::string_view, Kind, std::less<>> events{
        {"kd", Kind::KeyDown},  {"ku", Kind::KeyUp},    {"tb", Kind::TouchBegin},
        {"tm", Kind::TouchMove}, {"te", Kind::TouchEnd}, {"tc", Kind::TouchCancel}};
    if (auto it = events.find(tag); it != events.end()) return ReadEvent(it->second, value, f);
    if (tag == "m") return ParseAll(Split(value, ','), levels.mouse.x, levels.mouse.y);
    if (tag == "ac") return ParseAll(Split(value, ','), levels.acceleration.x, levels.acceleration.y, levels.acceleration.z);
    if (tag == "hd") {
        Quaternion& h = levels.head;
        // The pose counts as fed only if all four numbers read.
        return levels.headFed = ParseAll(Split(value, ','), h.x, h.y, h.z, h.w);
    }
    if (tag == "ax") {
        const auto parts = Split(value, ',');
        float v = 0;
        auto name = parts.size() == 2 ? Unescape(parts[0]) : std::nullopt;
        if (!name || !Parse(parts[1], v)) return false;
        // Sets the named axis alone; the others keep the values copied from the frame before.
        levels.axes[*name] = v;
        return true;
    }
    if (tag == "js") return ReadJoysticks(value, f);
    if (tag == "ts") return ReadFlag(value, levels.touchSupported);
    if (tag == "sc") return Parse(value, f.input.scroll);
    if (tag == "tx") {
        auto text = Unescape(value);
        if (text) f.input.text = std::move(*text);
        return text.has_value();
    }
    if (tag == "sz") return sawSize = ParseAll(Split(value, ','), f.screenWidth, f.screenHeight) && f.screenWidth > 0 && f.screenHeight > 0;
    if (tag == "fo") return sawFocus = ReadFlag(value, f.focused);
    if (tag == "h") return ReadHttp(value, f);
    return false;
}

// A frame line's fields after "f"; levels start from the frame before.
bool ReadFrame(std::string_view text, const Frame& before, bool first, Frame& f) {
    const auto fields = Split(text, ' ');
    if (fields.size() < 3 || fields[0] != "f") return false;
    std::int64_t step = 0;
    // from_chars accepts "nan", and a NaN fails every comparison, so the negated test refuses it
    // together with negative times.
    if (!Parse(fields[1], f.seconds) || !(f.seconds >= 0) || !Parse(fields[2], step)) return false;
    // After a frame at 1000 ticks a step of 160 gives 1160. The step may be negative, as the wall
    // clock can be set back.
    f.clockUtc = before.clockUtc + step;
    // Only lasting state is copied. Events, wheel steps, typed text, the quit and HTTP answers
    // belong to one frame and start empty.
    f.input.levels = before.input.levels;
    f.screenWidth = before.screenWidth;
    f.screenHeight = before.screenHeight;
    f.focused = before.focused;
    bool sawSize = false, sawFocus = false;
    for (std::size_t i = 3; i < fields.size(); ++i)
        if (!ReadToken(fields[i], f, sawSize, sawFocus)) return false;
    // The first frame has no real frame before it to take size and focus from, so it must state
    // both.
    return !first || (sawSize && sawFocus);
}

bool ReadHeaderLine(std::string_view text, Header& h) {
    const auto fields = Split(text, ' ');
    const std::string_view tag = fields[0];
    if (tag == "seed") return fields.size() == 2 && Parse(fields[1], h.seed);
    if (tag == "clock") return fields.size() == 3 && Parse(fields[1], h.clockUtc) && Parse(fields[2], h.clockOffsetSeconds);
    // A wrong number of fields skips this branch and ends at the refusal at the bottom.
    if ((tag == "option" || tag == "setting") && fields.size() == 3) {
        auto name = Unescape(fields[1]), value = Unescape(fields[2]);
        if (!name || !value) return false;
        (tag == "option" ? h.options : h.settings).emplace_back(std::move(*name), std::move(*value));
        return true;
    }
    // The length is tested before [0] is read, as a field can be empty.
    if (tag == "pref" && fields.size() == 4 && fields[2].size() == 1 && std::string_view("sif").find(fields[2][0]) != std::string_view::npos) {
        auto key = Unescape(fields[1]), value = Unescape(fields[3]);
        if (!key || !value) return false;
        h.prefs.push_back(PrefEntry{std::move(*key), fields[2][0], std::move(*value)});
        return true;
    }
    return false;
}

// The next line of `text` from `at` (without its line break); nothing at the end or when the
// last line has no line break (a cut file).
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

}  // namespace

// When a name occurs twice, the first entry counts.
std::optional<std::string> Header::Option(std::string_view name) const {
    for (const auto& [key, value] : options)
        if (key == name) return value;
    return std::nullopt;
}

// The version line carries no check, so Read can judge the version before it relies on the rest of
// the format.
std::string HeaderText(const Header& h) {
    std::string text = std::string(kMagic) + Number(kVersion) + "\n";
    text += Sealed("seed " + Number(h.seed));
    text += Sealed("clock " + Number(h.clockUtc) + " " + Number(h.clockOffsetSeconds));
    for (const auto& [name, value] : h.options) text += Sealed("option " + Escape(name) + " " + Escape(value));
    for (const auto& [name, value] : h.settings) text += Sealed("setting " + Escape(name) + " " + Escape(value));
    for (const PrefEntry& p : h.prefs) text += Sealed("pref " + Escape(p.key) + " " + p.type + " " + Escape(p.value));
    return text;
}

std::string FrameLine(const Frame& f, const Frame* previous, std::int64_t startClock) {
    // The first step counts from the header's clock, just as Read starts from it; later steps
    // count from the frame before.
    std::string line = "f " + Number(f.seconds) + " " + Number(f.clockUtc - (previous ? previous->clockUtc : startClock));
    for (const InputEvent& e : f.input.events) line += " " + EventToken(e);
    AppendLevels(line, f.input.levels, previous ? &previous->input.levels : nullptr);
    if (f.input.scroll != 0) line += " sc=" + Number(f.input.scroll);
    if (!f.input.text.empty()) line += " tx=" + Escape(f.input.text);
    if (!previous || f.screenWidth != previous->screenWidth || f.screenHeight != previous->screenHeight)
        line += " sz=" + Number(f.screenWidth) + "," + Number(f.screenHeight);
    if (!previous || f.focused != previous->focused) line += f.focused ? " fo=1" : " fo=0";
    if (f.quit) line += " q";
    for (const Http::Outcome& o : f.http) line += " " + HttpToken(o);
    return Sealed(std::move(line));
}

std::string EndLine(long frames) { return Sealed("end " + Number(frames)); }

std::optional<Recording> Read(std::string_view text, const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return std::nullopt;
    };
    std::size_t at = 0;
    const auto first = NextLine(text, at);
    if (!first || !first->starts_with(kMagic)) return fail("not a zentara replay");
    int version = 0;
    if (!Parse(first->substr(kMagic.size()), version) || version < 1) return fail("not a zentara replay");
    if (version > kVersion)
        return fail("a replay of version " + Number(version) + "; this game reads version " + Number(kVersion) + " and older");
    Recording r;
    std::optional<std::string_view> line;
    long headerLine = 1;
    // Leaves with the first frame or end line still in `line`, and the frame loop below starts on
    // that same line. If the text runs out first, `line` is empty.
    while ((line = NextLine(text, at))) {
        ++headerLine;
        const auto body = Unsealed(*line);
        if (!body) return fail("header line " + Number(headerLine) + " is damaged");
        if (body->starts_with("f ") || body->starts_with("end ")) break;
        if (!ReadHeaderLine(*body, r.header)) return fail("header line " + Number(headerLine) + " does not read");
    }
    if (!line) return fail("cut before its first frame");
    // Plays the frame before the first one, so that the first clock step is added to the header's
    // clock.
    Frame start;
    start.clockUtc = r.header.clockUtc;
    for (; line; line = NextLine(text, at)) {
        const long number = static_cast<long>(r.frames.size()) + 1;
        const auto body = Unsealed(*line);
        long frames = -1;
        if (body && body->starts_with("end ") && Parse(body->substr(4), frames)) {
            // A check covers its own line only, so a line missing as a whole shows up here: "end
            // 100" after 99 frames.
            if (frames != static_cast<long>(r.frames.size()))
                r.problem = name + ": the end line counts " + Number(frames) + " frames, " + Number(r.frames.size()) + " were read";
            else if (at != text.size())
                r.problem = name + ": text after the end line";
            return r;
        }
        Frame f;
        if (!body || !ReadFrame(*body, r.frames.empty() ? start : r.frames.back(), r.frames.empty(), f)) {
            // The frames after a damaged one are given up too, because their differences build on
            // it.
            r.problem = name + ": frame " + Number(number) + " is damaged; the replay stops there";
            return r;
        }
        r.frames.push_back(std::move(f));
    }
    // Reached when the lines run out without an end line, as after a run that never got to write
    // it.
    r.problem = name + ": cut after frame " + Number(r.frames.size()) + "; the replay stops there";
    return r;
}

}  // namespace zentara::Replay
