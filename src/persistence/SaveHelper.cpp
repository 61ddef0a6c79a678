/*
 * Supplies the two layers of the progress record's stored form. Saving calls Serialize and then
 * Encrypt; loading must go the other way, Decrypt and then Deserialize, each step able to fail
 * with a reason.
 */
#include "persistence/SaveHelper.h"

#include "persistence/RecordEnvelope.h"
#include "platform/codec/XmlRecord.h"

std::string SaveHelper::Serialize(const SaveState& state) { return platform::WriteXmlRecord(state); }

std::optional<SaveState> SaveHelper::Deserialize(std::string_view text, std::string* why) {
    return platform::ReadXmlRecord<SaveState>(text, why);
}

std::string SaveHelper::Encrypt(std::string_view input) { return RecordEnvelope::Seal(hashSetting, input); }

std::optional<std::string> SaveHelper::Decrypt(std::string_view input, std::string* why) {
    return RecordEnvelope::Open(hashSetting, input, why);
}
