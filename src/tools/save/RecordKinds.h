// The records the store holds and how each is encoded: "system" and "analyticssystem" in an
// encrypted envelope, "xr" as plain XML. A key + ".corrupt" copy is read like its record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct RecordKind {
    std::string_view key;
    bool encrypted;
    /// Empty when `xml` reads as this record, else why not.
    std::string (*check)(std::string_view xml);
    std::string (*encrypt)(std::string_view xml);
    std::optional<std::string> (*decrypt)(std::string_view text, std::string* why);
    /// What a player tells versions apart by ("level 3, tokens 200, wins 1"); null when the
    /// record has nothing of the kind.
    std::string (*summary)(std::string_view xml);
};

/// The XML of a stored text of `kind`, or nothing (and why) when it does not decode.
std::optional<std::string> RecordXml(const RecordKind& kind, const std::string& stored, std::string& why);

/// The record kind of a store key, or nothing for a key that holds no record.
const RecordKind* RecordKindOfKey(std::string_view key);
/// The encrypted kinds by variant name: "progress" or "analytics".
const RecordKind* RecordKindOfVariant(std::string_view variant);
