/*
 * Sets an unreadable record aside, for example "system" under "system.corrupt", before
 * LoadOrStartFresh saves defaults over the original key.
 */
#include "persistence/StoredRecord.h"

#include "platform/log/Log.h"

void KeepCorruptRecord(std::string_view key, const std::string& stored, const std::string& why) {
    const std::string copy = std::string(key) + ".corrupt";
    platform::PlayerPrefs::SetString(copy, stored);
    platform::Log::Warning("the stored record \"" + std::string(key) + "\" cannot be read (" + why + "); kept as \"" + copy +
                           "\", starting from defaults");
}
