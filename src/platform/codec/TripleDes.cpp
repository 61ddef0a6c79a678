#include "platform/codec/TripleDes.h"

#include <openssl/evp.h>

#include <utility>

namespace platform {

// One context per direction, keyed once: re-initialising with no key keeps the key schedule,
// which is most of the set-up cost for a record of a few hundred bytes.
struct TripleDes::Contexts {
    EVP_CIPHER_CTX* encrypt = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* decrypt = EVP_CIPHER_CTX_new();
    ~Contexts() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

namespace {

// Runs one whole message through a keyed context; nothing when the cipher refuses it.
std::optional<std::string> Run(EVP_CIPHER_CTX* ctx, std::string_view input) {
    if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, nullptr, -1, nullptr) != 1) return std::nullopt;
    std::string out(input.size() + 8, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int size = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx, dst, &size, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx, dst + size, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(size + last));
    return out;
}

}  // namespace

TripleDes::TripleDes(const Key& key) : contexts_(std::make_unique<Contexts>()) {
    EVP_CipherInit_ex2(contexts_->encrypt, EVP_des_ede_ecb(), key.data(), nullptr, 1, nullptr);
    EVP_CipherInit_ex2(contexts_->decrypt, EVP_des_ede_ecb(), key.data(), nullptr, 0, nullptr);
}

TripleDes::~TripleDes() = default;
TripleDes::TripleDes(TripleDes&&) noexcept = default;
TripleDes& TripleDes::operator=(TripleDes&&) noexcept = default;

std::string TripleDes::Encrypt(std::string_view plain) const {
    return Run(contexts_->encrypt, plain).value_or(std::string{});
}

std::optional<std::string> TripleDes::Decrypt(std::string_view cipher) const {
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return Run(contexts_->decrypt, cipher);
}

}  // namespace platform
