// Build and player settings, read in layers: the shipped config/settings.toml (built into the
// program, so it runs from anywhere), then $XDG_CONFIG_HOME/zentara/settings.toml (else
// ~/.config/zentara/settings.toml), then files named by --settings, then --set KEY=VALUE and
// --data-dir DIR on the command line. Keys are dotted paths into the TOML tables, e.g.
// "net.timeoutSeconds". The [codec] table (the save passphrases) is the build's alone: files
// and flags cannot change it (one warning line says so, and the built-in value stays).
//
// Values are never printed by this layer: error lines name files and keys only, so the codec
// passphrases that live here cannot leak into logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::Settings {

/// Loads every layer and takes the settings flags out of `args` (program name excluded),
/// as "--flag value" or "--flag=value".
/// Returns an error line (bad file, missing flag argument), or nothing on success.
std::optional<std::string> Init(std::vector<std::string>& args);
/// Replaces all layers with these files, in order (tests, tools). Missing files are errors.
std::optional<std::string> LoadFiles(const std::vector<std::string>& paths);
/// Replaces all layers with the shipped settings and these files on top (no player's file).
std::optional<std::string> LoadShipped(const std::vector<std::string>& paths = {});
/// Adds one more file on top of the loaded layers.
std::optional<std::string> AddFile(const std::string& path);
/// Sets one value on top of every file. The text is read as a TOML value ("5", "true",
/// "\"x\"") when it is one, else kept as a string. Set and SetString are the program's own
/// (and the tests'): they may set any key, the build's included.
void Set(std::string_view key, std::string_view valueText);
/// Sets one text value on top of every file, taken as it stands.
void SetString(std::string_view key, std::string_view value);
/// Forgets everything; the next getter loads the shipped and user files again.
void Reset();

/// The text of config/settings.toml as the build found it.
std::string_view ShippedText();
/// Where the player's file is.
std::string UserPath();

bool Has(std::string_view key);
/// Typed getters: the fallback when the key is absent or holds another type
/// (a type mismatch also prints one warning line naming the key).
std::string GetString(std::string_view key, std::string_view fallback = {});
std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0);
/// Integers are accepted as numbers too.
double GetDouble(std::string_view key, double fallback = 0.0);
/// GetDouble, with a value outside [lowest, highest] (or not a number: NaN, inf) taken as
/// absent: the fallback, and one warning line naming the key and the range.
double GetDoubleIn(std::string_view key, double fallback, double lowest, double highest);
bool GetBool(std::string_view key, bool fallback = false);

/// Every setting in effect but the build's own, as dotted key and TOML value text (what Set
/// takes back), sorted by key: what a recorded game needs to run again the same way.
std::vector<std::pair<std::string, std::string>> Effective();

}  // namespace platform::Settings
