#include "platform/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace platform::Base64 {
namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Alphabet characters, then at most two '=' that complete the last group of four.
bool WellFormed(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    const auto firstPad = std::min(text.find('='), text.size());
    const auto pads = text.size() - firstPad;
    if (pads > 2) return false;
    if (!std::all_of(text.begin(), text.begin() + firstPad, InAlphabet)) return false;
    return std::all_of(text.begin() + firstPad, text.end(), [](char c) { return c == '='; });
}

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) compact.push_back(c);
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
