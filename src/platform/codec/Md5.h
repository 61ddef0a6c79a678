// MD5 digests (OpenSSL EVP). Used to derive cipher keys, never to protect anything by itself.
#pragma once

#include <array>
#include <string_view>

namespace platform {

using Md5Digest = std::array<unsigned char, 16>;

/// The MD5 digest of the bytes of `data`.
Md5Digest Md5(std::string_view data);

}  // namespace platform
