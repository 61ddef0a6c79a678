/*
 * Seal encrypts and then encodes as Base64; Open undoes the two steps in reverse order. Both get
 * their cipher from CipherFor, which keeps one keyed cipher per setting name for the whole run.
 */
#include "persistence/RecordEnvelope.h"

#include <cstdlib>
#include <map>

#include "platform/codec/Base64.h"
#include "platform/codec/Md5.h"
#include "platform/codec/TripleDes.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

struct KeyedCipher {
    platform::Md5Digest digest{};
    std::optional<platform::TripleDes> cipher;
};

// The cipher for the setting's current passphrase, keyed once and kept while it stays the same.
const platform::TripleDes& CipherFor(std::string_view passphraseSetting) {
    // Map entries stay in place when others are added, so the returned reference remains valid
    // across calls for other settings.
    static std::map<std::string, KeyedCipher, std::less<>> ciphers;
    const std::string passphrase = platform::Settings::GetString(passphraseSetting);
    // Checked before keying, so no record is ever sealed under the digest of an empty passphrase.
    if (passphrase.empty()) {
        platform::Log::Error("the setting " + std::string(passphraseSetting) +
                             " is missing, so stored records cannot be read or written");
        std::exit(1);
    }
    KeyedCipher& entry = ciphers[std::string(passphraseSetting)];
    const platform::Md5Digest digest = platform::Md5(passphrase);
    // Keys on first use and again when the passphrase has changed; comparing digests means the
    // passphrase itself is not kept here.
    if (!entry.cipher || entry.digest != digest) {
        entry.digest = digest;
        entry.cipher.emplace(digest);
    }
    return *entry.cipher;
}

}  // namespace

std::string RecordEnvelope::Seal(std::string_view passphraseSetting, std::string_view plain) {
    return platform::Base64::Encode(CipherFor(passphraseSetting).Encrypt(plain));
}

std::optional<std::string> RecordEnvelope::Open(std::string_view passphraseSetting, std::string_view envelope,
                                                std::string* why) {
    const auto cipherBytes = platform::Base64::Decode(envelope);
    if (!cipherBytes) {
        if (why) *why = "not Base64";
        return std::nullopt;
    }
    auto plain = CipherFor(passphraseSetting).Decrypt(*cipherBytes);
    // `why` is written on failure only, and may be null.
    if (!plain && why) *why = "does not decrypt under the passphrase (wrong passphrase or damaged text)";
    return plain;
}
