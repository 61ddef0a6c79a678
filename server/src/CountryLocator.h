// Where a client is, by its IP address: the country databases of libGeoIP (Debian's
// geoip-database, one for IPv4 and one for IPv6), and the server's own country for clients on
// loopback or a private network, which no database can place.
#pragma once

#include "IpAddress.h"

#include <memory>
#include <optional>
#include <string>

namespace zentara::server {

/// /usr/share/GeoIP: where geoip-database puts GeoIP.dat and GeoIPv6.dat.
inline constexpr const char* kDefaultGeoIpFolder = "/usr/share/GeoIP";

class CountryLocator {
public:
    /// `localCountry` answers for loopback and private addresses. `databaseFolder` holds GeoIP.dat
    /// and GeoIPv6.dat; empty: no database, so public addresses are not located. Throws
    /// std::runtime_error when a database is missing or not a country database.
    CountryLocator(std::string localCountry, const std::string& databaseFolder);
    ~CountryLocator();
    CountryLocator(const CountryLocator&) = delete;
    CountryLocator& operator=(const CountryLocator&) = delete;

    /// A two-letter country code in upper case; nullopt when the address cannot be placed in a
    /// country (unknown to the database, or a region such as EU). Thread-safe.
    std::optional<std::string> CountryOf(const IpAddress& address) const;

    const std::string& LocalCountry() const { return localCountry_; }

private:
    struct Databases;

    std::string localCountry_;
    std::unique_ptr<Databases> databases_;
};

}  // namespace zentara::server
