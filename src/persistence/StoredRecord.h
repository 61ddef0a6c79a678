// Reading a record back from the preferences store. A stored text that no longer decodes is
// never thrown away: it is kept under key + ".corrupt" and one line naming the key is logged,
// and the caller starts again from a record with defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/storage/PlayerPrefs.h"

/// Keeps the undecodable `stored` text of `key` under key + ".corrupt" (replacing an older
/// copy) and logs one line naming the key and why.
void KeepCorruptRecord(std::string_view key, const std::string& stored, const std::string& why);

/// The record under `key`, decoded by decode(text, why) -> std::optional<Record>; nothing
/// when the key holds no text or its text did not decode (then kept as above).
template <class Record, class Decode>
std::optional<Record> ReadStoredRecord(std::string_view key, Decode decode) {
    const std::optional<std::string> stored = platform::PlayerPrefs::TryGetString(key);
    if (!stored) return std::nullopt;
    std::string why;
    if (std::optional<Record> record = decode(*stored, why)) return record;
    KeepCorruptRecord(key, *stored, why);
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
