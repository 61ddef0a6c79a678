#include "platform/codec/Base64.h"

#ifdef __EMSCRIPTEN__
#include <mbedtls/base64.h>  // the web build's crypto (Mbed TLS)
#else
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <array>
#include <iterator>

namespace platform::Base64 {
namespace {

// 1 for the 64 letters of the alphabet, 2 for the blanks that are skipped, 0 for the rest.
constexpr std::array<unsigned char, 256> ClassTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = 1;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = 1;
    for (int c = '0'; c <= '9'; ++c) table[c] = 1;
    table['+'] = table['/'] = 1;
    table[' '] = table['\t'] = table['\r'] = table['\n'] = 2;
    return table;
}
constexpr auto kClass = ClassTable();

bool InAlphabet(char c) { return kClass[static_cast<unsigned char>(c)] == 1; }
bool IsBlank(char c) { return kClass[static_cast<unsigned char>(c)] == 2; }

// Alphabet characters, then at most two '=' that complete the last group of four.
bool WellFormed(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    const auto firstPad = std::min(text.find('='), text.size());
    const auto pads = text.size() - firstPad;
    if (pads > 2) return false;
    if (!std::all_of(text.begin(), text.begin() + firstPad, InAlphabet)) return false;
    return std::all_of(text.begin() + firstPad, text.end(), [](char c) { return c == '='; });
}

#ifdef __EMSCRIPTEN__
// OpenSSL's block calls over Mbed TLS: the same text out, the padding counted the same way.
int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int size) {
    size_t written = 0;
    mbedtls_base64_encode(out, 4 * ((static_cast<size_t>(size) + 2) / 3) + 1, &written, in, static_cast<size_t>(size));
    return static_cast<int>(written);
}
int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int size) {
    size_t written = 0;
    if (mbedtls_base64_decode(out, static_cast<size_t>(size) / 4 * 3, &written, in, static_cast<size_t>(size)) != 0) return -1;
    const int pads = size >= 1 && in[size - 1] == '=' ? (size >= 2 && in[size - 2] == '=' ? 2 : 1) : 0;
    return static_cast<int>(written) + pads;
}
#endif

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    // Stored envelopes have no blanks; only a text that has some is copied without them.
    std::string withoutBlanks;
    std::string_view compact = text;
    if (std::any_of(text.begin(), text.end(), IsBlank)) {
        std::copy_if(text.begin(), text.end(), std::back_inserter(withoutBlanks), [](char c) { return !IsBlank(c); });
        compact = withoutBlanks;
    }
    if (!WellFormed(compact)) return std::nullopt;
    std::string out(compact.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    const auto pads = static_cast<std::size_t>(std::count(compact.end() - std::min<std::size_t>(2, compact.size()), compact.end(), '='));
    out.resize(static_cast<std::size_t>(written) - pads);
    return out;
}

}  // namespace platform::Base64
