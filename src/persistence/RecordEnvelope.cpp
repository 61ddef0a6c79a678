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
    // The envelope sealed last under this passphrase and the text inside it. A commit reads
    // back the bytes it has just stored; when they are these, the text is known without a
    // second decryption (the cipher is deterministic, so decrypting would give the same).
    std::string lastEnvelope;
    std::string lastPlain;
};

// The cipher for the setting's current passphrase, keyed once and kept while it stays the same.
KeyedCipher& CipherFor(std::string_view passphraseSetting) {
    static std::map<std::string, KeyedCipher, std::less<>> ciphers;
    const std::string passphrase = platform::Settings::GetString(passphraseSetting);
    if (passphrase.empty()) {
        platform::Log::Error("the setting " + std::string(passphraseSetting) +
                             " is missing, so stored records cannot be read or written");
        std::exit(1);
    }
    KeyedCipher& entry = ciphers[std::string(passphraseSetting)];
    const platform::Md5Digest digest = platform::Md5(passphrase);
    if (!entry.cipher || entry.digest != digest) {
        entry = KeyedCipher{digest, platform::TripleDes(digest), {}, {}};
    }
    return entry;
}

}  // namespace

std::string RecordEnvelope::Seal(std::string_view passphraseSetting, std::string_view plain) {
    KeyedCipher& entry = CipherFor(passphraseSetting);
    std::string envelope = platform::Base64::Encode(entry.cipher->Encrypt(plain));
    entry.lastEnvelope = envelope;
    entry.lastPlain = plain;
    return envelope;
}

std::optional<std::string> RecordEnvelope::Open(std::string_view passphraseSetting, std::string_view envelope,
                                                std::string* why) {
    KeyedCipher& entry = CipherFor(passphraseSetting);
    if (!entry.lastEnvelope.empty() && envelope == entry.lastEnvelope) return entry.lastPlain;
    const auto cipherBytes = platform::Base64::Decode(envelope);
    if (!cipherBytes) {
        if (why) *why = "not Base64";
        return std::nullopt;
    }
    auto plain = entry.cipher->Decrypt(*cipherBytes);
    if (!plain && why) *why = "does not decrypt under the passphrase (wrong passphrase or damaged text)";
    return plain;
}
