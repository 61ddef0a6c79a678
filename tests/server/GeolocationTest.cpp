// GET /json locates its caller: by the caller's address in the country databases, by the
// server's own country on loopback and private networks, and through X-Forwarded-For only when
// the peer is a trusted proxy. The countries expected are read from the databases here, so the
// tests hold whatever release of geoip-database is installed.
#include "CountryLocator.h"
#include "HttpClient.h"
#include "IpAddress.h"
#include "ServerProgram.h"

#include <GeoIP.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace servertest {
namespace {

using namespace zentara::server;

IpAddress Ip(const char* text) { return IpAddress::Parse(text).value(); }

TEST(IpAddresses, ParseAndMatchRanges) {
    struct Case {
        const char* text;
        bool valid;
        const char* printed;
    };
    const Case cases[] = {
        {"203.0.113.7", true, "203.0.113.7"},     {"2001:db8::1", true, "2001:db8::1"},
        {"::ffff:203.0.113.7", true, "203.0.113.7"},  // mapped IPv4 is IPv4
        {"", false, ""},                          {"203.0.113", false, ""},
        {"203.0.113.7:80", false, ""},            {"[2001:db8::1]", false, ""},
        {" 203.0.113.7", false, ""},              {"unknown", false, ""},
    };
    for (const Case& c : cases) {
        auto ip = IpAddress::Parse(c.text);
        EXPECT_EQ(ip.has_value(), c.valid) << c.text;
        if (ip) EXPECT_EQ(ip->ToString(), c.printed);
    }

    struct RangeCase {
        const char* range;
        const char* address;
        bool inside;
    };
    const RangeCase ranges[] = {
        {"10.0.0.0/8", "10.255.1.2", true},       {"10.0.0.0/8", "11.0.0.1", false},
        {"172.16.0.0/12", "172.31.255.255", true}, {"172.16.0.0/12", "172.32.0.0", false},
        {"127.0.0.1", "127.0.0.1", true},         {"127.0.0.1", "127.0.0.2", false},
        {"0.0.0.0/0", "8.8.8.8", true},           {"0.0.0.0/0", "2001:db8::1", false},  // families never mix
        {"2001:db8::/32", "2001:db8:ffff::1", true}, {"2001:db8::/33", "2001:db8:8000::1", false},
    };
    for (const RangeCase& r : ranges)
        EXPECT_EQ(IpRange::Parse(r.range).value().Contains(Ip(r.address)), r.inside) << r.range << " " << r.address;
    for (const char* bad : {"10.0.0.0/33", "2001:db8::/129", "10.0.0.0/", "10.0.0.0/x", "/8", "10.0.0.0/8/8"})
        EXPECT_FALSE(IpRange::Parse(bad)) << bad;

    for (const char* local : {"127.0.0.1", "127.9.9.9", "10.1.2.3", "172.20.0.1", "192.168.1.1", "100.64.0.1",
                              "169.254.3.4", "0.0.0.0", "::1", "::", "fd12:3456::1", "fe80::1", "::ffff:192.168.0.1"})
        EXPECT_TRUE(IsLoopbackOrPrivate(Ip(local))) << local;
    for (const char* publicAddress : {"8.8.8.8", "172.32.0.1", "192.169.0.1", "100.128.0.1", "2001:4860:4860::8888"})
        EXPECT_FALSE(IsLoopbackOrPrivate(Ip(publicAddress))) << publicAddress;
}

TEST(IpAddresses, TheClientIsTheFirstAddressLeftOfTheTrustedProxies) {
    const std::vector<IpRange> trusted = {IpRange::Parse("127.0.0.1").value(), IpRange::Parse("10.0.0.0/8").value()};
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        {"127.0.0.1", "", "127.0.0.1"},                           // a trusted peer that names nobody
        {"127.0.0.1", "198.51.100.4", "198.51.100.4"},
        {"127.0.0.1", "6.6.6.6, 198.51.100.4", "198.51.100.4"},   // the client wrote the one on the left
        {"127.0.0.1", "198.51.100.4, 10.0.0.9", "198.51.100.4"},  // through two trusted proxies
        {"127.0.0.1", "198.51.100.4,10.0.0.9 , 10.1.1.1", "198.51.100.4"},
        {"127.0.0.1", "10.0.0.9, 10.1.1.1", "10.0.0.9"},          // nothing but proxies: the furthest
        {"127.0.0.1", "2001:db8::5", "2001:db8::5"},
        {"127.0.0.1", "198.51.100.4, bogus", "127.0.0.1"},        // not an address: stop at the proxy
        {"127.0.0.1", "198.51.100.4, bogus, 10.0.0.9", "10.0.0.9"},
        {"127.0.0.1", "198.51.100.4,", "127.0.0.1"},
        {"192.0.2.10", "198.51.100.4", "192.0.2.10"},             // an untrusted peer names nobody
        {"127.0.0.2", "198.51.100.4", "127.0.0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientAddress(Ip(c.peer), c.forwardedFor, trusted).ToString(), c.client) << c.peer << " / " << c.forwardedFor;
    EXPECT_EQ(ClientAddress(Ip("127.0.0.1"), "198.51.100.4", {}).ToString(), "127.0.0.1") << "no proxies trusted";
}

// The countries of a few well-known public addresses, from the installed databases.
struct KnownAddresses {
    std::map<std::string, std::string> v4, v6;  // address -> country
};

std::optional<KnownAddresses> ReadKnownAddresses() {
    auto open = [](const char* file) {
        return std::unique_ptr<GeoIP, void (*)(GeoIP*)>(
            std::filesystem::exists(std::string(kDefaultGeoIpFolder) + "/" + file)
                ? GeoIP_open((std::string(kDefaultGeoIpFolder) + "/" + file).c_str(), GEOIP_STANDARD | GEOIP_SILENCE)
                : nullptr,
            [](GeoIP* g) { if (g) GeoIP_delete(g); });
    };
    auto v4 = open("GeoIP.dat");
    auto v6 = open("GeoIPv6.dat");
    if (!v4 || !v6) return std::nullopt;
    KnownAddresses known;
    for (const char* address : {"8.8.8.8", "81.2.69.160", "193.0.6.139", "202.12.29.205", "200.160.2.3", "133.1.1.1"})
        if (const char* code = GeoIP_country_code_by_addr(v4.get(), address)) known.v4[address] = code;
    for (const char* address : {"2001:4860:4860::8888", "2a00:1450:4001:81b::200e", "2001:67c:2e8:22::c100:68b",
                                "2001:dc0:2001:11::211"})
        if (const char* code = GeoIP_country_code_by_addr_v6(v6.get(), address)) known.v6[address] = code;
    return known;
}

std::string CountryCode(const HttpReply& reply) {
    auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (!json.is_object() || !json.contains("countryCode")) return "";
    return json["countryCode"].get<std::string>();
}

TEST(Geolocation, TheProgramLocatesEachCallerByItsAddressAndBelievesOnlyTrustedProxies) {
    auto known = ReadKnownAddresses();
    if (!known) GTEST_SKIP() << "no country databases in " << kDefaultGeoIpFolder << " (install geoip-database)";
    // Two public IPv4 addresses of different countries, one IPv6 one, and a server country that
    // is none of them, so no answer can be right by chance.
    ASSERT_GE(known->v4.size(), 2u);
    ASSERT_FALSE(known->v6.empty());
    auto [first, firstCountry] = *known->v4.begin();
    auto other = std::find_if(known->v4.begin(), known->v4.end(), [&](const auto& e) { return e.second != firstCountry; });
    ASSERT_NE(other, known->v4.end()) << "all the addresses tried are in " << firstCountry;
    auto [v6, v6Country] = *known->v6.begin();
    std::string local;
    for (const char* candidate : {"IS", "NZ", "KE", "UY"})
        if (candidate != firstCountry && candidate != other->second && candidate != v6Country) local = candidate;

    auto folder = std::filesystem::temp_directory_path() / ("zentara-geo-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Program program({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder / "geo.sqlite").string(), "--log", "none",
                     "--country", local, "--trusted-proxy", "127.0.0.2", "--trusted-proxy", "10.0.0.0/8"});
    int port = program.ListeningPort();
    ASSERT_NE(port, 0) << (program.Wait(), program.Errors());
    HttpClient client("http://127.0.0.1:" + std::to_string(port));

    struct Case {
        std::string from, forwardedFor, expected;  // expected "": not located
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", "", local},                               // a caller on this machine
        {"127.0.0.2", "", local},                               // the balancer's own check
        {"127.0.0.2", first, firstCountry},
        {"127.0.0.2", other->first, other->second},
        {"127.0.0.2", "203.0.113.9, " + first + ", 10.2.3.4", firstCountry},  // past a second proxy
        {"127.0.0.2", first + ", " + other->first, other->second},           // the client's own entry counts for nothing
        {"127.0.0.2", v6, v6Country},
        {"127.0.0.2", "192.168.7.7", local},                   // a client on the balancer's private network
        {"127.0.0.2", "192.0.2.1", ""},                        // public, but in no country
        {"127.0.0.1", first, local},                           // a peer not trusted cannot name another client
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " / " + c.forwardedFor);
        std::vector<std::string> headers;
        if (!c.forwardedFor.empty()) headers.push_back("X-Forwarded-For: " + c.forwardedFor);
        HttpReply reply = client.Get("/json", headers, c.from);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(CountryCode(reply), c.expected) << reply.body;
        EXPECT_TRUE(nlohmann::json::accept(reply.body)) << reply.body;
    }
    // A proxy that adds a header of its own behind the client's one.
    HttpReply twoHeaders = client.Get("/json", {"X-Forwarded-For: " + other->first, "X-Forwarded-For: " + first}, "127.0.0.2");
    EXPECT_EQ(CountryCode(twoHeaders), firstCountry) << twoHeaders.body;

    EXPECT_EQ(program.Wait(SIGTERM), 0) << program.Errors();
    std::filesystem::remove_all(folder);
}

TEST(Geolocation, WithoutItsDatabasesTheProgramDoesNotStart) {
    auto folder = std::filesystem::temp_directory_path() / ("zentara-geo-missing-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Program program({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder / "geo.sqlite").string(), "--geoip",
                     folder.string()});
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_NE(program.Errors().find("GeoIP.dat"), std::string::npos) << program.Errors();

    Program withoutLookup({"--listen", "127.0.0.1:0", "--db", "sqlite:" + (folder / "geo.sqlite").string(), "--log",
                           "none", "--geoip", "none", "--country", "KE", "--trusted-proxy", "127.0.0.1"});
    int port = withoutLookup.ListeningPort();
    ASSERT_NE(port, 0) << (withoutLookup.Wait(), withoutLookup.Errors());
    HttpClient client("http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(CountryCode(client.Get("/json")), "KE");
    EXPECT_EQ(CountryCode(client.Get("/json", {"X-Forwarded-For: 8.8.8.8"})), "") << "a public caller is not guessed";
    EXPECT_EQ(withoutLookup.Wait(SIGTERM), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace servertest
