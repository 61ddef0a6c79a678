/*
 * Hashes the whole input in one call, through Mbed TLS in the web build and OpenSSL elsewhere;
 * empty input has a digest too.
 */
#include "platform/codec/Md5.h"

#ifdef __EMSCRIPTEN__
#include <mbedtls/md5.h>  // the web build's crypto (Mbed TLS)
#else
#include <openssl/evp.h>
#endif

namespace platform {

Md5Digest Md5(std::string_view data) {
    Md5Digest digest{};
#ifdef __EMSCRIPTEN__
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
#else
    // Receives the length written, 16 for MD5.
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
#endif
    return digest;
}

}  // namespace platform
