/*
 * Turns the command-line arguments into SimOptions and stops at the first one it refuses.
 * ParseSimOptions splits each argument into a flag and a value, deals with the flags that take no
 * value, and hands the others to ReadValue, which picks the check by the flag's name. The readers
 * return an empty string for success and the message for the user otherwise; that string becomes
 * result.error, and ok() then ends the loop. An option that is not given keeps its default from
 * SimOptions.
 */
#include "tools/sim/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zentara::sim {
namespace {

// The whole text has to be the number: from_chars stops at the x of "12x", so ptr falls short of
// the end and the text is refused. Leading spaces and a plus sign are refused too, and a value too
// large for T comes back as an error in ec instead of wrapping.
template <class T>
bool Number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A finite number in (0, max]: NaN, infinity and values a run could never reach are refused.
template <class T>
bool PositiveUpTo(const std::string& text, T max, T& out) {
    T n{};
    // from_chars reads "nan" and "inf" as numbers, and NaN would pass both comparisons, so the
    // finite check is needed. The local n keeps a refused value out of the options.
    if (!Number(text, n) || !std::isfinite(n) || n <= 0 || n > max) return false;
    out = n;
    return true;
}

constexpr int kIntMax = std::numeric_limits<int>::max();

std::string ReadLevels(const std::string& v, SimOptions& o) {
    // "3-8" gives 3 and 8. Without a dash, substr takes the whole text, so "6" gives 6 for both
    // ends. A leading dash leaves the first part empty, which Number refuses; this is how "-5"
    // fails.
    const auto dash = v.find('-');
    const std::string first = v.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : v.substr(dash + 1);
    // The first level is read before the second is compared with it, so the order of these tests
    // matters.
    if (!Number(first, o.firstLevel) || !Number(last, o.lastLevel) || o.firstLevel < 1 || o.lastLevel < o.firstLevel)
        return "--levels needs A-B with 1 <= A <= B <= " + std::to_string(kIntMax) + ", not \"" + v + "\"";
    return {};
}

// "perfect", "human", "both" or a comma list of the first two, each once.
std::string ReadPlayers(const std::string& v, SimOptions& o) {
    const std::string wrong = "--player is perfect, human, both or a list such as human,perfect, not \"" + v + "\"";
    if (v == "both") {
        // The order counts, since one table is printed per player in list order: human first here.
        o.players = {AutoplayPlayer::human, AutoplayPlayer::perfect};
        return {};
    }
    std::vector<AutoplayPlayer> players;
    // For "human,perfect" (13 characters) the first comma is at 5, so the next name starts at 6;
    // no further comma is found, min gives 13, and start becomes 14, which ends the loop. With <=
    // a trailing comma yields one more, empty name to look up instead of being dropped, and start
    // never passes the end inside the loop, which substr would answer with an exception.
    for (std::size_t start = 0; start <= v.size();) {
        const std::size_t comma = std::min(v.find(',', start), v.size());
        const auto player = AutoplayPlayerFromName(std::string_view(v).substr(start, comma - start));
        if (!player || std::find(players.begin(), players.end(), *player) != players.end()) return wrong;
        players.push_back(*player);
        start = comma + 1;
    }
    // Stored only once the complete list has been read, so a bad name leaves the earlier choice in
    // place.
    o.players = players;
    return {};
}

std::string ReadValue(const std::string& flag, const std::string& v, SimOptions& o) {
    if (flag == "--levels") return ReadLevels(v, o);
    if (flag == "--runs") {
        if (!Number(v, o.runs) || o.runs < 1)
            return "--runs needs a whole number from 1 to " + std::to_string(kIntMax) + ", not \"" + v + "\"";
    } else if (flag == "--mode") {
        if (v == "career") o.mode = 0;
        else if (v == "multiplayer") o.mode = 1;
        else return "--mode is career or multiplayer, not \"" + v + "\"";
    } else if (flag == "--seed") {
        if (!Number(v, o.seed)) return "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
    } else if (flag == "--view") {
        auto view = ViewChoiceFromName(v);
        if (!view) return "--view is normal, gyro, vr, ar or av, not \"" + v + "\"";
        o.view = *view;
    } else if (flag == "--health") {
        if (!PositiveUpTo(v, 1e9f, o.health)) return "--health needs a number above 0 and up to 1e9, not \"" + v + "\"";
    } else if (flag == "--player") {
        return ReadPlayers(v, o);
    } else if (flag == "--plot" || flag == "--csv") {
        if (v.empty()) return flag + " needs a file name";
        (flag == "--plot" ? o.plotPath : o.csvPath) = v;
    } else if (flag == "--max-seconds") {
        if (!PositiveUpTo(v, 1e7, o.maxSeconds))
            return "--max-seconds needs a number above 0 and up to 1e7, not \"" + v + "\"";
    } else {
        return "unknown argument \"" + flag + "\" (see --help)";
    }
    return {};
}

}  // namespace

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args) {
    ParsedSimOptions result;
    for (std::size_t i = 0; i < args.size() && result.ok(); ++i) {
        std::string flag = args[i], value;
        bool inlineValue = false;
        // Splits at the first equals sign only, so "--plot=a=b.svg" keeps "a=b.svg" as its value.
        // Arguments without the leading dashes are left whole.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
            // Remembered apart from the value's text, because "--csv=" has a value that is empty:
            // it must reach the check in ReadValue and not swallow the next argument.
            inlineValue = true;
        }
        if (flag == "--help" || flag == "-h") {
            result.options.help = true;
            // Parsing goes on after the help flag, so a bad argument later in the line is still
            // reported as an error.
            continue;
        }
        if (flag == "--verbose") {
            result.options.verbose = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                // A bare word at the end of the line is called unknown, as no value would make it
                // valid.
                result.error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument \"" + flag + "\"";
                break;
            }
            // Advancing i here consumes the value, so the loop does not read it again as a flag.
            value = args[++i];
        }
        result.error = ReadValue(flag, value, result.options);
    }
    return result;
}

// The defaults quoted here (normal view, 600 seconds, perfect player) repeat the initialisers in
// SimOptions and have to change together with them.
std::string SimUsage() {
    return "usage: zentara-sim --levels A-B --runs N [options]\n"
           "Plays each level N times headless with autoplay, each on a fresh save at that level, and\n"
           "prints wins, median seconds, median damage taken and median score per level.\n"
           "  --levels A-B          career levels to play (a single level: --levels 6)\n"
           "  --runs N              games per level\n"
           "  --mode career|multiplayer\n"
           "  --seed S              seed of the first game (each game gets its own from it)\n"
           "  --view normal|gyro|vr|ar|av\n"
           "                        the view played in (default normal)\n"
           "  --health H            the player's full health (default: the starting armour's)\n"
           "  --max-seconds T       game seconds before a run counts as undecided (default 600)\n"
           "  --player perfect|human|both\n"
           "                        who plays: perfect sees every enemy and turns straight to the\n"
           "                        nearest; human sees only the screen, reacts after 0.3 s, drags\n"
           "                        at a hand's speed and overshoots (default perfect; a list such\n"
           "                        as human,perfect plays one table each)\n"
           "  --plot FILE.svg       draw each player's win rate and median game time per level\n"
           "  --csv FILE            write the tables as CSV, one row per player and level\n"
           "  --verbose             also print one line per game\n"
           "On a terminal a progress line on stderr shows levels and runs done, frames per second\n"
           "and the time left.\n";
}

}  // namespace zentara::sim
