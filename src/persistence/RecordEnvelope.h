// The encrypted envelope of a stored record: Base64 (no line breaks) of two-key triple DES in
// ECB mode with PKCS#7 padding, keyed by the MD5 digest of a passphrase. The passphrase is a
// setting, read when needed and never printed; a build without it stops with one error line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class RecordEnvelope {
public:
    /// The envelope of `plain` under the passphrase held by the setting `passphraseSetting`.
    static std::string Seal(std::string_view passphraseSetting, std::string_view plain);
    /// The text inside an envelope, or nothing (and why in `why`) when it is not Base64 or does
    /// not decrypt to correctly padded bytes under that passphrase. The envelope sealed last
    /// under the same passphrase opens without being decrypted again.
    static std::optional<std::string> Open(std::string_view passphraseSetting, std::string_view envelope,
                                           std::string* why = nullptr);
};
