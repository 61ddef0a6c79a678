/*
 * Runs the analytics text through the shared RecordEnvelope under its own passphrase setting,
 * separate from the progress record's.
 */
#include "persistence/AnalyticsSaveHelper.h"

#include "persistence/RecordEnvelope.h"

namespace Quorin::Analytics {

std::string SaveHelper::Encrypt(std::string_view input) { return RecordEnvelope::Seal(hashSetting, input); }

std::optional<std::string> SaveHelper::Decrypt(std::string_view input, std::string* why) {
    return RecordEnvelope::Open(hashSetting, input, why);
}

}  // namespace Quorin::Analytics
