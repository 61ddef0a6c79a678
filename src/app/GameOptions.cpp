/*
 * Turns the command-line arguments into GameOptions or one error message. ParseGameOptions splits
 * off an inline value, tries the switches, then looks the flag up in a table whose handlers check
 * the value and store it. A handler answers with an empty string for success, and the first text
 * that is not empty ends the parsing.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace zentara {
namespace {

// The whole text must be the number: "12x" fails because from_chars stops at the x, and a value
// too large for T fails through ec. Leading spaces and a plus sign are refused as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

using ValueHandler = std::function<std::string(const std::string& value, GameOptions&)>;

// A whole number in [min, max]; anything else (out of range, too long, not a number) is refused
// rather than cut down to another value.
template <class T>
std::string NeedInt(const std::string& flag, const std::string& value, T min, T max, T& out) {
    T n{};
    if (!ParseNumber(value, n) || n < min || n > max)
        return flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
               value + "\"";
    // Written only after the checks, so a refused value leaves the caller's variable as it was.
    out = n;
    return {};
}

constexpr int kIntMax = std::numeric_limits<int>::max();

// Flags that take a value, each with its handler. The table is built on the first call and shared
// by later ones.
const std::map<std::string, ValueHandler>& ValueFlags() {
    static const std::map<std::string, ValueHandler> flags{
        {"--level", [](const std::string& v, GameOptions& o) {
             // Goes through a local because o.level is optional: it stays unset on an error, which
             // differs from any level given.
             int n = 0;
             std::string error = NeedInt("--level", v, 1, kIntMax, n);
             if (error.empty()) o.level = n;
             return error;
         }},
        {"--mode", [](const std::string& v, GameOptions& o) -> std::string {
             if (v == "career") o.mode = 0;
             else if (v == "multiplayer") o.mode = 1;
             else return "--mode is career or multiplayer, not \"" + v + "\"";
             return {};
         }},
        {"--view", [](const std::string& v, GameOptions& o) -> std::string {
             // The name lookup gives an empty optional for an unknown name, so o.view itself
             // serves as the check.
             o.view = ViewChoiceFromName(v);
             if (!o.view) return "--view is normal, gyro, vr, ar or av, not \"" + v + "\"";
             return {};
         }},
        {"--scene", [](const std::string& v, GameOptions& o) {
             return NeedInt("--scene", v, 0, kIntMax, o.scene);
         }},
        {"--seed", [](const std::string& v, GameOptions& o) -> std::string {
             // 0 is a valid seed, so only the unset optional means that none was given.
             std::uint64_t n = 0;
             std::string error = NeedInt("--seed", v, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), n);
             if (error.empty()) o.seed = n;
             return error;
         }},
        {"--screenshot", [](const std::string& v, GameOptions& o) -> std::string {
             // An empty name can come from "--screenshot=".
             if (v.empty()) return "--screenshot needs a file name";
             o.screenshot = v;
             return {};
         }},
        {"--frames", [](const std::string& v, GameOptions& o) {
             long n = 0;
             std::string error = NeedInt("--frames", v, 1L, std::numeric_limits<long>::max(), n);
             if (error.empty()) o.frames = n;
             return error;
         }},
    };
    return flags;
}

// Returns false for a flag it does not know and changes nothing, so the caller can go on to the
// value flags.
bool SwitchFlag(const std::string& flag, GameOptions& o) {
    if (flag == "--headless") o.headless = true;
    else if (flag == "--autoplay") o.autoplay = true;
    else if (flag == "--fullscreen") o.fullscreen = true;
    else if (flag == "--help" || flag == "-h") o.help = true;
    else return false;
    return true;
}

}  // namespace

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    // Options set before an error stay in the result, so check ok() before using them. A repeated
    // flag overwrites: "--level 2 --level 5" gives 5.
    for (std::size_t i = 0; i < args.size() && result.ok(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Cuts at the first '=', so the value may hold more of them: "--screenshot=a=b.png" names
        // the file a=b.png. Arguments without the leading "--" are not split.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // A switch takes no value: "--headless=1" skips this test, is not in the table either, and
        // ends as an unknown argument.
        if (!inlineValue && SwitchFlag(flag, result.options)) continue;
        auto handler = ValueFlags().find(flag);
        if (handler == ValueFlags().end()) {
            result.error = "unknown argument \"" + args[i] + "\" (see --help)";
        } else if (inlineValue) {
            result.error = handler->second(*inlineValue, result.options);
        } else if (i + 1 >= args.size()) {
            result.error = flag + " needs a value";
        } else {
            // Steps over the value so that the loop does not read it as a flag. Whatever comes
            // next is taken: in "--level --seed" the value is "--seed", which NeedInt refuses.
            result.error = handler->second(args[++i], result.options);
        }
    }
    return result;
}

// Fixed text, not built from the tables above, so a flag added there needs its line here too. The
// settings flags are listed although they are taken out before ParseGameOptions runs.
std::string GameUsage() {
    return "usage: zentara [options]\n"
           "  --headless            run without a window\n"
           "  --data-dir DIR        keep the save and settings of this run in DIR\n"
           "  --level N             career level written to the save before the game starts\n"
           "  --mode career|multiplayer\n"
           "                        play mode written to the save before the game starts\n"
           "  --view normal|gyro|vr|ar|av\n"
           "                        view written to the save, as the view selection screen does\n"
           "  --scene N             build index of the first scene: 0 view selection (default),\n"
           "                        1 home, 2 the game\n"
           "  --seed N              seed of the game's random draws (default: a new one at every\n"
           "                        start; the run prints it as \"seed: N\" to repeat the game)\n"
           "  --autoplay            let the autoplay driver click through the menus, aim and play\n"
           "  --frames N            stop after N frames\n"
           "  --fullscreen          open the window over the whole screen (F11 toggles)\n"
           "  --screenshot FILE     write the last drawn frame as PNG when the run ends (a window only)\n"
           "  --settings FILE       read one more settings file\n"
           "  --set KEY=VALUE       override one setting\n"
           "  --show-reminder ID    show the pending reminder ID if it is due, and end (run by its timer)\n"
           "  --help                print this text\n"
           "Headless, one line is printed per analytics event (\"event: Career Play\") and per\n"
           "game end (\"result: win level=2 score=37\"); the run ends when it is back home after a\n"
           "game, or after --frames. With --autoplay from the first screen it registers, picks the\n"
           "view (--view, else normal) and plays a career game (--mode multiplayer: a match).\n";
}

}  // namespace zentara
