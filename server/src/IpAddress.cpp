/*
 * Turns text and socket addresses into one value form, matches them against prefix ranges, and
 * finds the client behind a chain of proxies. Text and socket parsing both pass IPv6 bytes through
 * FromV6Bytes, so an IPv4-mapped address becomes plain IPv4 before anything compares it. Range
 * matching works on those bytes, and both IsLoopbackOrPrivate and ClientAddress rest on it.
 */
#include "IpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

namespace zentara::server {
namespace {

constexpr std::array<uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

IpAddress FromV6Bytes(const uint8_t* bytes) {
    IpAddress address;
    if (std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes)) {
        std::copy_n(bytes + 12, 4, address.bytes.begin());
        return address;
    }
    address.v6 = true;
    std::copy_n(bytes, 16, address.bytes.begin());
    return address;
}

// The parse result is dereferenced unchecked, so `range` has to be a valid literal like those in
// IsLoopbackOrPrivate.
bool InRange(const IpAddress& address, std::string_view range) { return IpRange::Parse(range)->Contains(address); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool Trusted(const IpAddress& address, const std::vector<IpRange>& trustedProxies) {
    return std::any_of(trustedProxies.begin(), trustedProxies.end(),
                       [&](const IpRange& range) { return range.Contains(address); });
}

}  // namespace

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    // INET6_ADDRSTRLEN is 46 and counts the ending NUL, so at most 45 characters are accepted; the
    // copy below supplies the NUL inet_pton needs.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    std::string zeroEnded(text);
    IpAddress address;
    if (inet_pton(AF_INET, zeroEnded.c_str(), address.bytes.data()) == 1) return address;
    uint8_t v6[16];
    if (inet_pton(AF_INET6, zeroEnded.c_str(), v6) == 1) return FromV6Bytes(v6);
    return std::nullopt;
}

std::optional<IpAddress> IpAddress::From(const sockaddr* address) {
    if (!address) return std::nullopt;
    if (address->sa_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, address, sizeof v4);
        IpAddress ip;
        std::memcpy(ip.bytes.data(), &v4.sin_addr, 4);
        return ip;
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, address, sizeof v6);
        return FromV6Bytes(v6.sin6_addr.s6_addr);
    }
    return std::nullopt;
}

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(v6 ? AF_INET6 : AF_INET, bytes.data(), text, sizeof text);
    return text;
}

std::optional<IpRange> IpRange::Parse(std::string_view text) {
    size_t slash = text.find('/');
    auto base = IpAddress::Parse(text.substr(0, slash));
    if (!base) return std::nullopt;
    // A lone address keeps this full width, 32 or 128 bits, and so matches only itself.
    IpRange range{*base, base->Bits()};
    if (slash == std::string_view::npos) return range;
    std::string_view digits = text.substr(slash + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), range.prefix);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || range.prefix > base->Bits())
        return std::nullopt;
    return range;
}

bool IpRange::Contains(const IpAddress& address) const {
    if (address.v6 != base.v6) return false;
    unsigned whole = prefix / 8, rest = prefix % 8;
    if (!std::equal(base.bytes.begin(), base.bytes.begin() + whole, address.bytes.begin())) return false;
    // Also keeps a /128 from reading bytes[16], one past the array.
    if (rest == 0) return true;
    auto mask = static_cast<uint8_t>(0xff << (8 - rest));
    return (base.bytes[whole] & mask) == (address.bytes[whole] & mask);
}

bool IsLoopbackOrPrivate(const IpAddress& address) {
    static constexpr std::string_view kV4[] = {"0.0.0.0/8",      "10.0.0.0/8",     "100.64.0.0/10", "127.0.0.0/8",
                                               "169.254.0.0/16", "172.16.0.0/12", "192.168.0.0/16"};
    static constexpr std::string_view kV6[] = {"::/128", "::1/128", "fc00::/7", "fe80::/10"};
    auto ranges = address.v6 ? std::span<const std::string_view>(kV6) : std::span<const std::string_view>(kV4);
    return std::any_of(ranges.begin(), ranges.end(), [&](std::string_view range) { return InRange(address, range); });
}

IpAddress ClientAddress(const IpAddress& peer, std::string_view forwardedFor, const std::vector<IpRange>& trustedProxies) {
    IpAddress client = peer;
    while (Trusted(client, trustedProxies) && !forwardedFor.empty()) {
        size_t comma = forwardedFor.rfind(',');
        std::string_view entry = Trim(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        // Taking the leftmost entry empties the view, which ends the loop even if that entry is a
        // trusted proxy too.
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        auto next = IpAddress::Parse(entry);
        if (!next) break;
        client = *next;
    }
    return client;
}

}  // namespace zentara::server
