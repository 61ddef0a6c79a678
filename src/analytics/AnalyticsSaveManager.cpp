/*
 * Seals the analytics record: Encode serializes, then encrypts; Decode goes the other way and
 * returns nullopt without parsing when decryption fails.
 */
#include "analytics/AnalyticsSaveManager.h"

#include "persistence/AnalyticsSaveHelper.h"

namespace Quorin::Analytics {

std::string SaveManager::Encode(const SaveState& record) { return SaveHelper::Encrypt(SaveHelper::Serialize(record)); }

std::optional<SaveState> SaveManager::Decode(const std::string& text, std::string& why) {
    const auto xml = SaveHelper::Decrypt(text, &why);
    return xml ? SaveHelper::Deserialize<SaveState>(*xml, &why) : std::nullopt;
}

}  // namespace Quorin::Analytics
