/*
 * Builds addresses and the form for requests to the game server, and turns user names received
 * from it into plain text. Base addresses are read from the settings on each call. Name cleaning
 * walks the text one UTF-8 sequence at a time: a sequence is measured first, then tested for
 * control characters, then copied whole.
 */
#include "online/GameServer.h"

#include "persistence/SaveState.h"
#include "platform/settings/Settings.h"

namespace GameServer {
namespace {

std::string Base(std::string_view key) {
    std::string base = platform::Settings::GetString(key);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// The length of the UTF-8 sequence starting at `at`, 0 when it is not a well-formed one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // Continuation bytes and a lead of 0xC0 or 0xC1 give 0 here; 0xF5 and above get 4 and are
    // refused by the test against 0xF4.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    // The second byte decides these cases: E0 80 is overlong, ED A0 a surrogate, F0 80 overlong
    // and F4 90 past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

bool IsControl(std::string_view sequence) {
    const auto first = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return first < 0x20 || first == 0x7F;
    return first == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;  // U+0080-U+009F
}

}  // namespace

std::string PlainUserName(std::string_view name) {
    std::string plain;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < name.size() && chars < maxUserNameChars;) {
        const std::size_t length = SequenceLength(name, at);
        if (length == 0) {
            // Only one byte is skipped, so "A", 0xFF, "B" gives "AB"; dropped bytes do not count
            // towards the limit.
            ++at;
            continue;
        }
        const std::string_view sequence = name.substr(at, length);
        at += length;
        if (IsControl(sequence)) continue;
        plain += sequence;
        ++chars;
    }
    return plain;
}

std::string Url(std::string_view path) { return Base("server.baseUrl") + std::string(path); }

platform::FormFields UserForm(const SaveState& state) {
    return {{"_playerid", state.playerID}, {"_username", state.userName}, {"_profileid", std::to_string(state.flagIndex)}};
}

std::string GeolocationUrl() {
    std::string base = Base("geolocation.baseUrl");
    // Tested after the slashes are stripped, so a setting of just "/" also falls back.
    if (base.empty()) base = Base("server.baseUrl");
    return base + "/json";
}

}  // namespace GameServer
