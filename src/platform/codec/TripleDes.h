// Two-key triple DES (des-ede-ecb) with PKCS#7 padding, over OpenSSL EVP. The 16-byte key is
// key 1 then key 2; key 3 is key 1. ECB has no initialisation vector.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TripleDes {
public:
    using Key = std::array<unsigned char, 16>;

    explicit TripleDes(const Key& key);
    ~TripleDes();
    TripleDes(TripleDes&&) noexcept;
    TripleDes& operator=(TripleDes&&) noexcept;

    /// The cipher bytes of `plain`, padded to whole 8-byte blocks.
    std::string Encrypt(std::string_view plain) const;
    /// The plain bytes, or nothing when `cipher` is not whole blocks or its padding is wrong.
    std::optional<std::string> Decrypt(std::string_view cipher) const;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

}  // namespace platform
