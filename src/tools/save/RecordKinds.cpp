/*
 * Ties each stored key to the functions that check, encode and decode its record, so that callers
 * work through a table row without knowing the format. Lookups by key or variant name return a
 * pointer into that constant table, or null. RecordXml then takes stored text through decryption,
 * where the row asks for it, and a trial parse.
 */
#include "tools/save/RecordKinds.h"

#include "analytics/AnalyticsSaveState.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/SaveHelper.h"
#include "persistence/XRSaveHelper.h"

namespace {

std::string CheckProgress(std::string_view xml) {
    std::string why;
    return SaveHelper::Deserialize(xml, &why) ? std::string() : why;
}

std::string CheckView(std::string_view xml) {
    std::string why;
    return Quorin::XR::SaveHelper::Deserialize(xml, &why) ? std::string() : why;
}

std::string CheckAnalytics(std::string_view xml) {
    std::string why;
    return Quorin::Analytics::SaveHelper::Deserialize<Quorin::Analytics::SaveState>(xml, &why) ? std::string() : why;
}

std::string SummarizeProgress(std::string_view xml) {
    const auto state = SaveHelper::Deserialize(xml);
    if (!state) return {};
    return "level " + std::to_string(state->playerLevel) + ", tokens " + std::to_string(state->tokens) + ", wins " +
           std::to_string(state->multiWins);
}

std::string EncryptAnalytics(std::string_view xml) { return Quorin::Analytics::SaveHelper::Encrypt(xml); }
std::optional<std::string> DecryptAnalytics(std::string_view text, std::string* why) {
    return Quorin::Analytics::SaveHelper::Decrypt(text, why);
}

// The order matters: RecordKindOfVariant picks progress and analytics by index 0 and 1. The xr row
// has no encrypt or decrypt, so test encrypted before calling either; summary may be null too.
const RecordKind kinds[] = {
    {"system", true, CheckProgress, SaveHelper::Encrypt, SaveHelper::Decrypt, SummarizeProgress},
    {"analyticssystem", true, CheckAnalytics, EncryptAnalytics, DecryptAnalytics, nullptr},
    {"xr", false, CheckView, nullptr, nullptr, nullptr},
};

}  // namespace

const RecordKind* RecordKindOfKey(std::string_view key) {
    constexpr std::string_view corrupt = ".corrupt";
    // One suffix is cut from the local view, so "xr.corrupt" finds the xr row while the caller's
    // key stays as it was.
    if (key.ends_with(corrupt)) key.remove_suffix(corrupt.size());
    for (const RecordKind& kind : kinds)
        if (kind.key == key) return &kind;
    return nullptr;
}

const RecordKind* RecordKindOfVariant(std::string_view variant) {
    if (variant == "progress") return &kinds[0];
    if (variant == "analytics") return &kinds[1];
    return nullptr;
}

std::optional<std::string> RecordXml(const RecordKind& kind, const std::string& stored, std::string& why) {
    std::optional<std::string> xml = stored;
    if (kind.encrypted) xml = kind.decrypt(stored, &why);
    if (!xml) return std::nullopt;
    // The check sees plain XML for both encodings, and its empty result clears why on success.
    if (why = kind.check(*xml); !why.empty()) {
        why = "is not a readable record: " + why;
        return std::nullopt;
    }
    return xml;
}
