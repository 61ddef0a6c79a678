// The web build's triple DES, over Mbed TLS (built for WebAssembly from Debian's source): the
// same cipher and padding as the OpenSSL one, so a save is the same bytes in both builds.
#include "platform/codec/TripleDes.h"

#include <mbedtls/des.h>

namespace platform {

struct TripleDes::Contexts {
    mbedtls_des3_context encrypt, decrypt;
    Contexts() {
        mbedtls_des3_init(&encrypt);
        mbedtls_des3_init(&decrypt);
    }
    ~Contexts() {
        mbedtls_des3_free(&encrypt);
        mbedtls_des3_free(&decrypt);
    }
};

namespace {

constexpr std::size_t kBlock = 8;

void RunBlocks(mbedtls_des3_context* context, std::string& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) mbedtls_des3_crypt_ecb(context, data + at, data + at);
}

}  // namespace

TripleDes::TripleDes(const Key& key) : contexts_(std::make_unique<Contexts>()) {
    mbedtls_des3_set2key_enc(&contexts_->encrypt, key.data());
    mbedtls_des3_set2key_dec(&contexts_->decrypt, key.data());
}

TripleDes::~TripleDes() = default;
TripleDes::TripleDes(TripleDes&&) noexcept = default;
TripleDes& TripleDes::operator=(TripleDes&&) noexcept = default;

std::string TripleDes::Encrypt(std::string_view plain) const {
    // PKCS#7: 1 to 8 bytes, each holding the count; a whole block when the text fills its last.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    std::string bytes(plain);
    bytes.append(pad, static_cast<char>(pad));
    RunBlocks(&contexts_->encrypt, bytes);
    return bytes;
}

std::optional<std::string> TripleDes::Decrypt(std::string_view cipher) const {
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    std::string bytes(cipher);
    RunBlocks(&contexts_->decrypt, bytes);
    const auto pad = static_cast<unsigned char>(bytes.back());
    if (pad == 0 || pad > kBlock) return std::nullopt;
    for (std::size_t i = bytes.size() - pad; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != pad) return std::nullopt;
    bytes.resize(bytes.size() - pad);
    return bytes;
}

}  // namespace platform
