/*
 * Answers typed lookups from a stack of parsed TOML tables and a map of single-key overrides, held
 * in one shared State. A lookup tries the overrides, then the tables from the last added to the
 * first, and a getter warns and falls back when the type is wrong. Init rebuilds this state and
 * applies the command line; without it, the first lookup loads the base layers. Files lose their
 * build table before they join the stack, so lookups need no check for it.
 */
#include "platform/settings/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <toml++/toml.h>

#include "platform/log/Log.h"

namespace platform::Settings {
namespace {

constexpr std::string_view kBuildTable = "codec";

struct State {
    // Set even when the player's file failed to parse, so a broken file is reported once and not
    // at each lookup.
    bool loaded = false;
    std::vector<toml::table> files;                     // lowest layer first
    // The dotted key is stored whole and matches only itself: an override of "net" says nothing
    // about "net.timeoutSeconds". std::less<> allows the search by string_view.
    std::map<std::string, toml::table, std::less<>> overrides;  // key -> { v = value }
};

State& S() {
    static State state;
    return state;
}

// Parse messages may quote the text they choke on; the text may be a passphrase, so only the
// part of the message before any quoted fragment is kept.
std::string SafeDescription(std::string_view description) {
    const auto quote = description.find_first_of("'\"`");
    // With no quote in the message, `quote` is npos and the whole text is kept. "bad value: 'x'"
    // is cut to "bad value: " and then trimmed to "bad value".
    std::string text(description.substr(0, quote));
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    return text.empty() ? "syntax error" : text;
}

std::string ParseError(const std::string& where, const toml::parse_error& e) {
    const auto& at = e.source().begin;
    return "settings: " + where + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
           SafeDescription(e.description());
}

std::optional<std::string> Parse(const std::string& path, toml::table& out) {
    try {
        out = toml::parse_file(path);
        return std::nullopt;
    } catch (const toml::parse_error& e) {
        return ParseError(path, e);
    }
}

// The shipped settings as the build made them, parsed once.
const toml::table& Shipped() {
    static const toml::table shipped = [] {
        try {
            return toml::parse(ShippedText(), std::string_view("shipped settings"));
        } catch (const toml::parse_error& e) {
            Log::Warning(ParseError("the built-in settings", e));
            // The empty table is cached like a good one, so the warning comes once and later calls
            // do not parse again.
            return toml::table{};
        }
    }();
    return shipped;
}

// Settings of the build table (the save passphrases) come from the build alone: a different
// value from a player's file or the command line would send every save to ".corrupt". Such a
// key is dropped from the layer, with one line when it would have changed anything.
bool IsBuildSetting(std::string_view key) { return key.substr(0, key.find('.')) == kBuildTable; }

void WarnBuildSetting(const std::string& where, std::string_view key) {
    Log::Warning(where + ": the setting " + std::string(key) +
                 " is fixed by the build and cannot be changed; the built-in value is used");
}

// Only strings, integers and booleans can match. The result decides about the warning alone, as
// the caller drops the key either way.
bool SameValue(const toml::node& a, const toml::node& b) {
    if (a.type() != b.type()) return false;
    if (a.is_string()) return a.as_string()->get() == b.as_string()->get();
    if (a.is_integer()) return a.as_integer()->get() == b.as_integer()->get();
    if (a.is_boolean()) return a.as_boolean()->get() == b.as_boolean()->get();
    return false;
}

void DropBuildSettings(toml::table& layer, const std::string& where) {
    const toml::table* build = layer[kBuildTable].as_table();
    if (!build) return;
    for (const auto& [name, node] : *build) {
        const std::string key = std::string(kBuildTable) + "." + std::string(name.str());
        const toml::node* shipped = Shipped().at_path(key).node();
        if (!shipped || !SameValue(*shipped, node)) WarnBuildSetting(where, key);
    }
    // Must come after the loop, because `build` points into this table.
    layer.erase(kBuildTable);
}

std::optional<std::string> LoadBaseLayers() {
    State& s = S();
    s.loaded = true;
    // The overrides stay: a value given to Set before the first lookup must survive this load.
    s.files.clear();
    s.files.push_back(Shipped());
    const std::string path = UserPath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    toml::table table;
    if (auto error = Parse(path, table)) return error;
    DropBuildSettings(table, path);
    s.files.push_back(std::move(table));
    return std::nullopt;
}

// The node for `key`, searching from the top layer down.
toml::node_view<const toml::node> Find(std::string_view key) {
    State& s = S();
    if (!s.loaded) {
        if (auto error = LoadBaseLayers()) Log::Warning(*error);
    }
    // The view points into the stored tables, so it must be used before the next load, Set or
    // Reset.
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return toml::node_view<const toml::node>(it->second.get("v"));
    for (auto layer = s.files.rbegin(); layer != s.files.rend(); ++layer) {
        // Layers are not merged: if the top one has only net.a, net.b is still found below it.
        // std::as_const picks the const at_path, which matches the return type.
        auto node = std::as_const(*layer).at_path(key);
        if (node) return node;
    }
    return {};
}

void WarnType(std::string_view key, const char* wanted) {
    Log::Warning("the setting " + std::string(key) + " should be " + wanted + "; using the default");
}

std::string EnvOr(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace


// With HOME=/h and no XDG_CONFIG_HOME this is /h/.config/zentara/settings.toml. With neither it is
// empty, which LoadBaseLayers takes as no player's file.
std::string UserPath() {
    std::string base = EnvOr("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = EnvOr("HOME");
        if (home.empty()) return {};
        base = home + "/.config";
    }
    return base + "/zentara/settings.toml";
}

namespace {

// Applies one settings flag with its value; an error line when the value is unusable.
std::optional<std::string> ApplyFlag(const std::string& flag, const std::string& value) {
    if (flag == "--settings") return AddFile(value);
    if (flag == "--data-dir") {
        // SetString and not Set: a folder named "5" or "true" must stay text.
        SetString("storage.dataDir", value);
        return std::nullopt;
    }
    const auto eq = value.find('=');
    if (eq == std::string::npos || eq == 0) return "--set needs KEY=VALUE";
    const std::string_view key = std::string_view(value).substr(0, eq);
    if (IsBuildSetting(key)) {
        WarnBuildSetting("--set", key);
        return std::nullopt;
    }
    Set(key, std::string_view(value).substr(eq + 1));
    return std::nullopt;
}

}  // namespace

// Flags are taken left to right and the first problem is returned, but later flags are still
// applied and `args` is still cut down. A --set beats even a --settings file given after it, since
// overrides sit above every file.
std::optional<std::string> Init(std::vector<std::string>& args) {
    S().overrides.clear();
    std::optional<std::string> error = LoadBaseLayers();
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;  // the --flag=value form
        // Only the first '=' splits: "--set=net.x=5" becomes "--set" and "net.x=5".
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (flag != "--settings" && flag != "--set" && flag != "--data-dir") {
            // The untouched argument is passed on, as `flag` may have lost its "=value" part.
            rest.push_back(args[i]);
            continue;
        }
        std::optional<std::string> problem;
        if (!inlineValue && i + 1 >= args.size()) problem = flag + " needs a value";
        else problem = ApplyFlag(flag, inlineValue ? *inlineValue : args[++i]);
        if (problem && !error) error = problem;
    }
    args = std::move(rest);
    return error;
}

std::optional<std::string> LoadFiles(const std::vector<std::string>& paths) {
    State& s = S();
    // Must come before AddFile, which would otherwise load the shipped and player's layers first.
    s.loaded = true;
    s.files.clear();
    s.overrides.clear();
    for (const auto& path : paths)
        if (auto error = AddFile(path)) return error;
    return std::nullopt;
}

std::optional<std::string> LoadShipped(const std::vector<std::string>& paths) {
    if (auto error = LoadFiles(paths)) return error;
    // Put in afterwards, because LoadFiles clears the stack, and at the front, so that the files
    // win.
    S().files.insert(S().files.begin(), Shipped());
    return std::nullopt;
}

std::optional<std::string> AddFile(const std::string& path) {
    State& s = S();
    // Without this, the next lookup would load the base layers and clear the added file away.
    if (!s.loaded) LoadBaseLayers();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "settings: cannot read " + path;
    toml::table table;
    if (auto error = Parse(path, table)) return error;
    DropBuildSettings(table, path);
    s.files.push_back(std::move(table));
    return std::nullopt;
}

void Set(std::string_view key, std::string_view valueText) {
    toml::table holder;
    try {
        toml::table parsed = toml::parse("v = " + std::string(valueText));
        // Text with a line break can define further keys: 1, a line break and w = 2 parse to two
        // entries, so such text is kept as a string.
        if (parsed.size() == 1 && parsed.contains("v")) holder = std::move(parsed);
    } catch (const toml::parse_error&) {
    }
    if (holder.empty()) return SetString(key, valueText);
    S().overrides.insert_or_assign(std::string(key), std::move(holder));
}

void SetString(std::string_view key, std::string_view value) {
    toml::table holder;
    holder.insert_or_assign("v", std::string(value));
    S().overrides.insert_or_assign(std::string(key), std::move(holder));
}

void Reset() {
    State& s = S();
    s.loaded = false;
    s.files.clear();
    s.overrides.clear();
}

bool Has(std::string_view key) { return static_cast<bool>(Find(key)); }

std::string GetString(std::string_view key, std::string_view fallback) {
    auto node = Find(key);
    if (!node) return std::string(fallback);
    if (auto value = node.value<std::string>(); value && node.is_string()) return *value;
    WarnType(key, "a string");
    return std::string(fallback);
}

std::int64_t GetInt(std::string_view key, std::int64_t fallback) {
    auto node = Find(key);
    if (!node) return fallback;
    if (node.is_integer()) return node.as_integer()->get();
    WarnType(key, "an integer");
    return fallback;
}

double GetDouble(std::string_view key, double fallback) {
    auto node = Find(key);
    if (!node) return fallback;
    if (node.is_floating_point()) return node.as_floating_point()->get();
    if (node.is_integer()) return static_cast<double>(node.as_integer()->get());
    WarnType(key, "a number");
    return fallback;
}

double GetDoubleIn(std::string_view key, double fallback, double lowest, double highest) {
    // A missing key or a wrong type gives the fallback here, which then goes through the range
    // check too. With the range 0 to 10 and fallback 5, a stored 12 warns and gives 5.
    const double value = GetDouble(key, fallback);
    if (value >= lowest && value <= highest) return value;  // false for NaN too
    std::ostringstream range;
    range << "between " << lowest << " and " << highest;
    WarnType(key, range.str().c_str());
    return fallback;
}

bool GetBool(std::string_view key, bool fallback) {
    auto node = Find(key);
    if (!node) return fallback;
    if (node.is_boolean()) return node.as_boolean()->get();
    WarnType(key, "true or false");
    return fallback;
}

}  // namespace platform::Settings

namespace platform::Settings {
namespace {

// The leaves of `table` under `prefix`, as TOML value text, over what `out` holds already.
void CollectLeaves(const toml::table& table, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (const auto& [name, node] : table) {
        const std::string key = prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
        // A table adds no entry of its own, so an empty one leaves no trace; an array is kept
        // whole as one leaf.
        if (const toml::table* inner = node.as_table()) {
            CollectLeaves(*inner, key, out);
            continue;
        }
        std::ostringstream text;
        node.visit([&text](const auto& value) { text << value; });
        out[key] = text.str();
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Effective() {
    if (!S().loaded) LoadBaseLayers();
    std::map<std::string, std::string> merged;
    // Lowest layer first, as later leaves overwrite earlier ones.
    for (const toml::table& layer : S().files) CollectLeaves(layer, "", merged);
    for (const auto& [key, holder] : S().overrides) {
        // Collected apart from `merged`, since the leaf is named "v" here and not by the setting's
        // key.
        std::map<std::string, std::string> one;
        CollectLeaves(holder, "", one);
        if (auto it = one.find("v"); it != one.end()) merged[key] = it->second;
    }
    std::vector<std::pair<std::string, std::string>> settings;
    // Filtered only after merging, since both the shipped layer and Set can bring in build keys.
    for (auto& [key, text] : merged)
        if (!IsBuildSetting(key)) settings.emplace_back(key, std::move(text));
    return settings;
}

}  // namespace platform::Settings
