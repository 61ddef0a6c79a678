// The record codec of the progress record: XML, then the encrypted envelope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/SaveState.h"

class SaveHelper {
public:
    /// The setting that holds this variant's passphrase (95 printable characters).
    static constexpr std::string_view hashSetting = "codec.progressPassphrase";

    static std::string Serialize(const SaveState& state);
    /// A new record from XML text; nothing (and why) when the text is not a readable record.
    static std::optional<SaveState> Deserialize(std::string_view text, std::string* why = nullptr);
    static std::string Encrypt(std::string_view input);
    /// The XML inside an envelope; nothing (and why) when it is not one under this passphrase.
    static std::optional<std::string> Decrypt(std::string_view input, std::string* why = nullptr);
};
