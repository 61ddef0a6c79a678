// The preferences store: string, int and float entries by key in one SQLite file,
// prefs.sqlite3 in the data directory. Each write is its own transaction in a WAL journal, so
// a write lands whole or not at all, even when the process is killed in the middle of it.
// Main thread only. Any call opens the default store when none is open yet.
//
// Records can keep a history: SetStringKeepingHistory moves the text it replaces into a table
// of earlier versions (with the time that text was stored), in the same transaction as the new
// text, and keeps the newest HistoryDepth of them per key. Stores made before the history
// existed gain its tables when opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PlayerPrefs {
public:
    static constexpr const char* FileName = "prefs.sqlite3";
    enum class EntryType { None, String, Int, Float };
    /// Earlier versions kept per key.
    static constexpr int HistoryDepth = 20;

    /// One earlier text of a key.
    struct Version {
        std::string value;
        /// Clock ticks (UTC) of when it was stored; 0 when unknown (stored before the history).
        std::int64_t storedTicks = 0;
    };

    /// Opens (creating when missing) `dir`/prefs.sqlite3, closing any store open before.
    /// Returns one error line on failure; the store is then closed.
    static std::optional<std::string> Open(const std::string& dir);
    /// Opens the store in DataDirectory::Resolve().
    static std::optional<std::string> OpenDefault();
    /// OpenDefault, or the error line on stderr and exit code 1.
    static void OpenDefaultOrExit();
    static void Close();
    static bool IsOpen();
    /// The open file's path, empty when closed.
    static std::string Path();

    static bool HasKey(std::string_view key);
    /// The type of the entry, None when the key is missing.
    static EntryType TypeOf(std::string_view key);
    /// The entry, or `defaultValue` when the key is missing or holds another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// The text entry of the key, or nothing when there is none (one look-up, where HasKey and
    /// GetString would make two).
    static std::optional<std::string> TryGetString(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Writes replace any entry of the key, whatever its type. False (and one error line on
    /// stderr) when the write did not land.
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    /// SetString that keeps the text it replaces (when it differs) as the key's newest earlier
    /// version, all in one transaction; with `keepReplaced` false the replaced text is dropped
    /// (a damaged text that was kept elsewhere). The oldest versions beyond HistoryDepth go.
    static bool SetStringKeepingHistory(std::string_view key, std::string_view value, bool keepReplaced = true);
    /// The earlier versions of `key`, newest first.
    static std::vector<Version> History(std::string_view key);
    /// The keys that have earlier versions, sorted.
    static std::vector<std::string> HistoryKeys();
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    /// Every write is already committed; this also folds the journal into the main file.
    static void Save();
    /// All keys, sorted.
    static std::vector<std::string> Keys();
};

}  // namespace platform
