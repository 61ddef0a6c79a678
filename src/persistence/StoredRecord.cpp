/*
 * Deals with a stored text that no longer decodes. ReadStoredRecord first calls KeepCorruptRecord,
 * then either RestoreEarlierVersion or ReportStartingFromDefaults. Only a restore leaves a notice,
 * which waits in a process-wide list until TakeRestoreNotices drains it.
 */
#include "persistence/StoredRecord.h"

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace {

std::vector<std::string>& Notices() {
    static std::vector<std::string> notices;
    return notices;
}

// Ticks of zero or less mean that the version carries no usable time.
std::string WhenStored(const platform::PlayerPrefs::Version& version) {
    return version.storedTicks > 0 ? platform::Clock::UtcText(version.storedTicks) : "an unknown time";
}

// One slot per key: "system" gives "system.corrupt", so newer damage replaces the older copy.
std::string CopyKey(std::string_view key) { return std::string(key) + ".corrupt"; }

// The text says the copy is kept, so KeepCorruptRecord has to run before this is logged.
std::string Damaged(std::string_view key, const std::string& why) {
    return "the stored record \"" + std::string(key) + "\" cannot be read (" + why + "); kept as \"" + CopyKey(key) + "\"";
}

}  // namespace

void KeepCorruptRecord(std::string_view key, const std::string& stored) { platform::PlayerPrefs::SetString(CopyKey(key), stored); }

void RestoreEarlierVersion(std::string_view key, const std::string& why, const platform::PlayerPrefs::Version& version) {
    platform::PlayerPrefs::SetStringKeepingHistory(key, version.value, false);
    platform::Log::Warning(Damaged(key, why) + ", restored its version of " + WhenStored(version));
    Notices().push_back("Your save was damaged. Restored the save of " + WhenStored(version));
}

void ReportStartingFromDefaults(std::string_view key, const std::string& why) {
    platform::Log::Warning(Damaged(key, why) + ", starting from defaults");
}

// The exchange leaves an empty list behind, so each notice is handed out once.
std::vector<std::string> TakeRestoreNotices() { return std::exchange(Notices(), {}); }
