// Client addresses: parsed from text and sockets, IPv4 and IPv6 alike (an IPv4 address mapped
// into IPv6 is the IPv4 one), matched against address ranges, and read through the proxies the
// server trusts to say who their client was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace zentara::server {

struct IpAddress {
    bool v6 = false;
    std::array<uint8_t, 16> bytes{};  // IPv4: the first 4

    /// "203.0.113.7", "2001:db8::1", "::ffff:203.0.113.7" (IPv4); nullopt for anything else.
    static std::optional<IpAddress> Parse(std::string_view text);
    /// The address of an AF_INET or AF_INET6 socket address; nullopt for other families.
    static std::optional<IpAddress> From(const sockaddr* address);

    std::string ToString() const;
    unsigned Bits() const { return v6 ? 128 : 32; }
    bool operator==(const IpAddress&) const = default;
};

/// An address with a prefix length: "10.0.0.0/8", "fd00::/8"; a lone address is itself alone.
struct IpRange {
    IpAddress base;
    unsigned prefix = 0;

    static std::optional<IpRange> Parse(std::string_view text);
    bool Contains(const IpAddress& address) const;
};

/// Loopback, private (RFC 1918, unique local), shared (carrier NAT), link-local or unspecified:
/// an address no public database can place.
bool IsLoopbackOrPrivate(const IpAddress& address);

/// Who the client is: the direct peer, unless the peer is a trusted proxy; then the addresses of
/// its X-Forwarded-For header(s), joined in order with commas, are walked from the right past
/// every trusted proxy, and the first other one is the client. Entries further left were written
/// by the client itself and count for nothing; an entry that is not an address stops the walk at
/// the last proxy reached.
IpAddress ClientAddress(const IpAddress& peer, std::string_view forwardedFor, const std::vector<IpRange>& trustedProxies);

}  // namespace zentara::server
