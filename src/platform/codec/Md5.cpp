/*
 * Hashes the whole input in one OpenSSL EVP call and returns the sixteen bytes by value.
 */
#include "platform/codec/Md5.h"

#include <openssl/evp.h>

namespace platform {

Md5Digest Md5(std::string_view data) {
    Md5Digest digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

}  // namespace platform
