// The record codec of the analytics record: XML, then the encrypted envelope under the
// analytics passphrase. The record type itself belongs to the analytics code, so the XML side
// takes any record with a field list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/XmlRecord.h"

namespace Quorin::Analytics {

class SaveHelper {
public:
    /// The setting that holds this variant's passphrase (125 printable characters).
    static constexpr std::string_view hashSetting = "codec.analyticsPassphrase";

    template <class Record>
    static std::string Serialize(const Record& record) {
        return platform::WriteXmlRecord(record);
    }
    template <class Record>
    static std::optional<Record> Deserialize(std::string_view text, std::string* why = nullptr) {
        return platform::ReadXmlRecord<Record>(text, why);
    }
    static std::string Encrypt(std::string_view input);
    /// The XML inside an envelope; nothing (and why) when it is not one under this passphrase.
    static std::optional<std::string> Decrypt(std::string_view input, std::string* why = nullptr);
};

}  // namespace Quorin::Analytics
