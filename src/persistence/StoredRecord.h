// Reading a record back from the preferences store. A stored text that no longer decodes is
// never thrown away: it is kept under key + ".corrupt" and one line naming the key is logged.
// The newest earlier version of the record that decodes (the store keeps the last ones) then
// takes its place, and the player is told with a toast; only when none decodes does the caller
// start again from a record with defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/PlayerPrefs.h"

/// Keeps the undecodable `stored` text of `key` under key + ".corrupt" (replacing an older copy).
void KeepCorruptRecord(std::string_view key, const std::string& stored);
/// Stores the earlier `version` of `key` as its text again (the damaged text is not kept in
/// the history), logs one line with why the text was damaged, and leaves a toast for the player.
void RestoreEarlierVersion(std::string_view key, const std::string& why, const platform::PlayerPrefs::Version& version);
/// Logs one line: the text of `key` was damaged (why), and no earlier version decodes either.
void ReportStartingFromDefaults(std::string_view key, const std::string& why);
/// The toasts left for the player since the last call (the first screen shows them).
std::vector<std::string> TakeRestoreNotices();

/// The record under `key`, decoded by decode(text, why) -> std::optional<Record>; when its
/// text does not decode (kept as above), the newest earlier version that does; nothing when
/// the key holds no text or nothing decodes.
template <class Record, class Decode>
std::optional<Record> ReadStoredRecord(std::string_view key, Decode decode) {
    const std::optional<std::string> stored = platform::PlayerPrefs::TryGetString(key);
    if (!stored) return std::nullopt;
    std::string why;
    if (std::optional<Record> record = decode(*stored, why)) return record;
    KeepCorruptRecord(key, *stored);
    for (const platform::PlayerPrefs::Version& version : platform::PlayerPrefs::History(key)) {
        std::string ignored;
        if (std::optional<Record> record = decode(version.value, ignored)) {
            RestoreEarlierVersion(key, why, version);
            return record;
        }
    }
    ReportStartingFromDefaults(key, why);
    return std::nullopt;
}

/// Fills `record` from `key` as above; when nothing decodes there, `record` starts again from
/// its defaults and save() stores them at once.
template <class Record, class Decode, class Save>
void LoadOrStartFresh(std::string_view key, Record& record, Decode decode, Save save) {
    if (std::optional<Record> stored = ReadStoredRecord<Record>(key, decode)) {
        record = std::move(*stored);
        return;
    }
    record = Record{};
    save();
}
