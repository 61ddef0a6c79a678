#include "CountryLocator.h"

#include "Country.h"

#include <GeoIP.h>

#include <filesystem>
#include <stdexcept>

namespace zentara::server {
namespace {

struct GeoIpCloser {
    void operator()(GeoIP* database) const { GeoIP_delete(database); }
};
using GeoIpHandle = std::unique_ptr<GeoIP, GeoIpCloser>;

GeoIpHandle OpenCountryDatabase(const std::filesystem::path& path, unsigned char edition) {
    // libGeoIP writes its own complaint to standard error for a missing file: look first.
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error("no country database at " + path.string() + " (install geoip-database, or --geoip none)");
    // Held in memory: lookups then read no file and, through the _gl calls, share no state.
    GeoIpHandle database(GeoIP_open(path.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE));
    if (!database || GeoIP_database_edition(database.get()) != edition)
        throw std::runtime_error(path.string() + " is not a GeoIP country database");
    return database;
}

// Codes the database gives to regions rather than countries (Europe, Asia/Pacific), and to
// anonymous proxies and satellite links (A1, A2, which are not letters anyway).
bool IsRegion(const std::string& code) { return code == "EU" || code == "AP"; }

}  // namespace

struct CountryLocator::Databases {
    GeoIpHandle v4, v6;
};

CountryLocator::CountryLocator(std::string localCountry, const std::string& databaseFolder)
    : localCountry_(std::move(localCountry)) {
    if (databaseFolder.empty()) return;
    std::filesystem::path folder(databaseFolder);
    databases_ = std::make_unique<Databases>(Databases{OpenCountryDatabase(folder / "GeoIP.dat", GEOIP_COUNTRY_EDITION),
                                                       OpenCountryDatabase(folder / "GeoIPv6.dat", GEOIP_COUNTRY_EDITION_V6)});
}

CountryLocator::~CountryLocator() = default;

std::optional<std::string> CountryLocator::CountryOf(const IpAddress& address) const {
    if (IsLoopbackOrPrivate(address)) return localCountry_;
    if (!databases_) return std::nullopt;
    GeoIPLookup lookup{};
    const char* code = nullptr;
    if (address.v6) {
        geoipv6_t v6{};
        std::copy(address.bytes.begin(), address.bytes.end(), v6.s6_addr);
        code = GeoIP_country_code_by_ipnum_v6_gl(databases_->v6.get(), v6, &lookup);
    } else {
        unsigned long number = 0;
        for (int i = 0; i < 4; ++i) number = (number << 8) | address.bytes[i];
        code = GeoIP_country_code_by_ipnum_gl(databases_->v4.get(), number, &lookup);
    }
    auto country = code ? NormalizeCountry(code) : std::nullopt;
    if (!country || IsRegion(*country)) return std::nullopt;
    return country;
}

}  // namespace zentara::server
