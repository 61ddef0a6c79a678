/*
 * Translates between key codes and their text names in both directions. KeyName builds a name from
 * the key's place in its run of the enum, or finds it in a table; KeyFromName lowercases the text
 * and tries the same forms in turn, plus a few spellings that KeyName never produces. The name of
 * a key therefore reads back as that key. Both directions need letters, digits, function keys,
 * mouse and joystick buttons to stay in unbroken runs in the enum.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

// Keys whose names follow no pattern. Both lookups scan this one list, so an entry added here
// works in both directions.
constexpr std::pair<KeyCode, const char*> kNamed[] = {
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"}, {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"}, {KeyCode::Space, "space"}, {KeyCode::Delete, "delete"},
    {KeyCode::Insert, "insert"}, {KeyCode::Home, "home"}, {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"}, {KeyCode::PageDown, "page down"}, {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"}, {KeyCode::RightArrow, "right"}, {KeyCode::LeftArrow, "left"},
    {KeyCode::LeftShift, "left shift"}, {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"}, {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"}, {KeyCode::RightAlt, "right alt"}, {KeyCode::Minus, "-"},
    {KeyCode::Equals, "="}, {KeyCode::Comma, ","}, {KeyCode::Period, "."}, {KeyCode::Slash, "/"},
};

int Offset(KeyCode key, KeyCode first) { return static_cast<int>(key) - static_cast<int>(first); }
bool Within(KeyCode key, KeyCode first, KeyCode last) {
    return static_cast<int>(key) >= static_cast<int>(first) && static_cast<int>(key) <= static_cast<int>(last);
}
KeyCode Plus(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters because std::tolower is undefined for most negative
    // values, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "joystick button 12" → 12; -1 when the text after the prefix is not a number in range.
int NumberAfter(std::string_view text, std::string_view prefix, int limit) {
    if (text.substr(0, prefix.size()) != prefix || text.size() == prefix.size()) return -1;
    int n = 0;
    for (char c : text.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        // Checking inside the loop keeps n small, so a long string of digits cannot overflow it.
        // With limit 13, "12" goes 1, 12 and passes, while "13" gives -1.
        if (n >= limit) return -1;
    }
    return n;
}

}  // namespace

std::string KeyName(KeyCode key) {
    if (Within(key, KeyCode::A, KeyCode::Z)) return std::string(1, static_cast<char>('a' + Offset(key, KeyCode::A)));
    if (Within(key, KeyCode::Alpha0, KeyCode::Alpha9)) return std::string(1, static_cast<char>('0' + Offset(key, KeyCode::Alpha0)));
    if (Within(key, KeyCode::F1, KeyCode::F12)) return "f" + std::to_string(Offset(key, KeyCode::F1) + 1);
    if (Within(key, KeyCode::Mouse0, KeyCode::Mouse6)) return "mouse " + std::to_string(Offset(key, KeyCode::Mouse0));
    if (Within(key, KeyCode::JoystickButton0, KeyCode::JoystickButton19))
        return "joystick button " + std::to_string(Offset(key, KeyCode::JoystickButton0));
    for (auto& [code, name] : kNamed)
        if (code == key) return name;
    return "none";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    const std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Plus(KeyCode::A, n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Plus(KeyCode::Alpha0, n[0] - '0');
    // The limit is exclusive, so 13 admits f12; f0 parses as 0 and is turned away by the lower
    // bound.
    if (int f = NumberAfter(n, "f", 13); f >= 1) return Plus(KeyCode::F1, f - 1);
    if (int m = NumberAfter(n, "mouse ", kMouseButtonCount); m >= 0) return Plus(KeyCode::Mouse0, m);
    if (int j = NumberAfter(n, "joystick button ", kJoystickButtonCount); j >= 0) return JoystickButtonKey(j);
    // "joystick 1 button 3": any joystick's button counts, as with the generic name.
    if (n.starts_with("joystick ") && n.size() > 9 && std::isdigit(static_cast<unsigned char>(n[9]))) {
        auto at = n.find(" button ");
        if (at != std::string::npos) {
            // The joystick's own number is skipped: in "joystick 1 button 3" the match is at index
            // 10, and only " button 3" is parsed.
            if (int j = NumberAfter(n.substr(at), " button ", kJoystickButtonCount); j >= 0) return JoystickButtonKey(j);
        }
    }
    for (auto& [code, keyName] : kNamed)
        if (n == keyName) return code;
    if (n == "enter") return KeyCode::Return;
    if (n == "none") return KeyCode::None;
    return std::nullopt;
}

}  // namespace platform
