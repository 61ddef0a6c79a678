// zentara-server's options, the roster file, and where GET /json takes its country from.
#include "CommandLine.h"
#include "CountryLocator.h"
#include "Country.h"
#include "Roster.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace servertest {
namespace {

using namespace zentara::server;

// An empty argument list leaves nothing to parse, so each value checked here is what the server
// runs with when started without options.
TEST(CommandLine, DefaultsListenOnLoopback8080WithSqlite) {
    CommandLine line = ParseCommandLine({});
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.config.host, "127.0.0.1");
    EXPECT_EQ(line.config.port, 8080);
    EXPECT_TRUE(line.config.database.starts_with("sqlite:"));
    EXPECT_EQ(line.config.requestDeadlineSeconds, 10u);
    EXPECT_EQ(line.config.connectionLimit, 0u) << "from the file limit";
    EXPECT_EQ(line.config.perAddressLimit, 128u);
    EXPECT_TRUE(line.config.metricsHost.empty()) << "no metrics listener unless asked for";
    // ASSERT rather than EXPECT, since the next lines index apps[0] and a failed size check has to
    // end the test first.
    ASSERT_EQ(line.config.apps.size(), 1u);
    EXPECT_EQ(line.config.apps[0].events, "Zentara");
    EXPECT_EQ(line.config.apps[0].players, "ZentaraPlayers");
    EXPECT_FALSE(line.config.roster.empty()) << "the roster is on by default";
    EXPECT_EQ(line.config.recentWindow, std::chrono::days(30));
    EXPECT_EQ(line.config.storageCpus, kAutomaticStorageCpus);
}

TEST(CommandLine, ReadsEveryOption) {
    // Where the test above pins a default, the value given here differs from it, so an option that
    // was parsed but dropped would show. The closing -h sets help without discarding the options
    // before it.
    CommandLine line = ParseCommandLine({"--listen", "0.0.0.0:0", "--db", "postgresql://u@h/d", "--threads", "3",
                                         "--timeout", "7", "--log", "none", "--country", "gb", "--app", "Grimbal",
                                         "--app", "Fyrlon,FyrlonUsers", "--no-roster", "--recent-days", "5",
                                         "--request-deadline", "4", "--max-connections", "5000", "--per-address", "0",
                                         "--metrics", "127.0.0.1:9100", "--storage-cpus", "2", "-h"});
    EXPECT_TRUE(line.help);
    EXPECT_EQ(line.config.host, "0.0.0.0");
    // Port 0 is accepted as a value; binding to it lets the system pick a free port.
    EXPECT_EQ(line.config.port, 0);
    EXPECT_EQ(line.config.database, "postgresql://u@h/d");
    EXPECT_EQ(line.config.threads, 3u);
    EXPECT_EQ(line.config.timeoutSeconds, 7u);
    // The word "none" is turned into an empty path, not kept as a file name.
    EXPECT_EQ(line.config.logPath, "");
    EXPECT_EQ(line.config.country, "GB");
    // Two, not three: the first --app displaces the default Zentara pair and later ones add to the
    // list.
    ASSERT_EQ(line.config.apps.size(), 2u);
    // With no comma the players table is the events name plus "Players"; "Fyrlon,FyrlonUsers"
    // names both itself.
    EXPECT_EQ(line.config.apps[0].players, "GrimbalPlayers");
    EXPECT_EQ(line.config.apps[1].players, "FyrlonUsers");
    EXPECT_TRUE(line.config.roster.empty());
    EXPECT_EQ(line.config.recentWindow, std::chrono::days(5));
    EXPECT_EQ(line.config.requestDeadlineSeconds, 4u);
    EXPECT_EQ(line.config.connectionLimit, 5000u);
    EXPECT_EQ(line.config.perAddressLimit, 0u);
    EXPECT_EQ(line.config.metricsHost, "127.0.0.1");
    EXPECT_EQ(line.config.metricsPort, 9100);
    EXPECT_EQ(line.config.storageCpus, 2);
    // 0 is a setting of its own, distinct from "auto", which gives the same constant as leaving
    // the option out.
    EXPECT_EQ(ParseCommandLine({"--storage-cpus", "0"}).config.storageCpus, 0);
    EXPECT_EQ(ParseCommandLine({"--storage-cpus", "auto"}).config.storageCpus, kAutomaticStorageCpus);
    // The name localhost is mapped to the loopback address, while example.com is refused in the
    // test below.
    EXPECT_EQ(ParseCommandLine({"--listen", "localhost:9000"}).config.host, "127.0.0.1");
}

TEST(CommandLine, RefusesBadValues) {
    // Each inner list is one whole command line. {"--recent-days"} lacks its value, and
    // "--max-connections 3" is a well-formed number that is still refused, though 5000 passes
    // above.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "8080"},          {"--listen", "example.com:80"}, {"--listen", "127.0.0.1:"},
        {"--listen", "127.0.0.1:-1"},  {"--threads", "many"},          {"--timeout", "0"},
        {"--country", "G1"},           {"--app", ","},                 {"--recent-days"},
        {"--wat"},                     {"--request-deadline", "0"},    {"--max-connections", "3"},
        {"--per-address", "-1"},       {"--metrics", "9100"},          {"--storage-cpus", "some"},
        {"--storage-cpus", "-2"},
    };
    for (const auto& args : cases) EXPECT_THROW(ParseCommandLine(args), std::invalid_argument) << testing::PrintToString(args);
}

TEST(Roster, ReadsFlagIndexAndNameLines) {
    auto path = std::filesystem::temp_directory_path() / ("zentara-roster-" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadRoster opens it.
    std::ofstream(path) << "# computer opponents\n3 Ada Lovelace\r\n\n-1 Nobody\n";
    auto roster = LoadRoster(path.string());
    // Four lines give two entries: the # line and the blank one are skipped.
    ASSERT_EQ(roster.size(), 2u);
    // The name runs to the end of the line, inner space included, without the carriage return.
    EXPECT_EQ(roster[0].name, "Ada Lovelace");
    EXPECT_EQ(roster[0].flagIndex, 3);
    EXPECT_EQ(roster[1].name, "Nobody");
    EXPECT_EQ(roster[1].flagIndex, -1);
    // Ids count from one, so index 1 yields "roster-2".
    EXPECT_EQ(RosterOpponent(roster, 1).playerId, "roster-2");

    // In turn: no index, no name, no space between them, an index that is not a number. Reopening
    // the path truncates it, so each load sees one bad line.
    for (const char* bad : {"Ada\n", "3\n", "3Ada\n", "x Ada\n"}) {
        std::ofstream(path) << bad;
        EXPECT_THROW(LoadRoster(path.string()), std::runtime_error) << bad;
    }
    std::filesystem::remove(path);
}

TEST(Country, TakesTheTerritoryOfTheLocale) {
    struct Case {
        const char* locale;
        std::optional<std::string> territory;
    };
    // The territory is the two letters after the underscore, up to any "." or "@", in upper case:
    // "pt_br" gives "BR". The numeric region in "es_419" counts as none.
    const std::vector<Case> cases = {
        {"en_GB.UTF-8", "GB"}, {"de_DE@euro", "DE"}, {"pt_br", "BR"}, {"fr_CA.utf8@x", "CA"},
        {"C", std::nullopt},   {"POSIX", std::nullopt}, {"en", std::nullopt}, {"en_", std::nullopt},
        {"es_419", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LocaleTerritory(c.locale), c.territory) << c.locale;
}

TEST(Country, PrefersTheOptionThenLcAllThenLang) {
    // The final 1 overwrites a value inherited from the environment, so the result does not depend
    // on the machine's locale.
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(ServerCountry("JP"), "JP");
    EXPECT_EQ(ServerCountry(""), "FR");
    unsetenv("LC_ALL");
    EXPECT_EQ(ServerCountry(""), "GB");
    // "C.UTF-8" is set but names no territory, so the answer falls through to "US", just as when
    // both variables are unset.
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(ServerCountry(""), "US");
    unsetenv("LANG");
    EXPECT_EQ(ServerCountry(""), "US");
}

TEST(CommandLine, LocatesCallersWithTheInstalledDatabasesAndTrustsTheProxiesNamed) {
    CommandLine defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.config.geoIpFolder, kDefaultGeoIpFolder);
    EXPECT_TRUE(defaults.config.trustedProxies.empty()) << "no peer may name another client unless configured";

    // Repeated --trusted-proxy options accumulate, and a bare address such as ::1 is taken as well
    // as a range.
    CommandLine line = ParseCommandLine({"--geoip", "none", "--trusted-proxy", "10.0.0.0/8", "--trusted-proxy", "::1"});
    EXPECT_EQ(line.config.geoIpFolder, "");
    ASSERT_EQ(line.config.trustedProxies.size(), 2u);
    EXPECT_TRUE(line.config.trustedProxies[0].Contains(*IpAddress::Parse("10.9.8.7")));
    EXPECT_TRUE(line.config.trustedProxies[1].Contains(*IpAddress::Parse("::1")));
    EXPECT_EQ(ParseCommandLine({"--geoip", "/srv/geo"}).config.geoIpFolder, "/srv/geo");
    // An IPv4 prefix has at most 32 bits, so /33 is refused, as are a host name and an empty
    // value.
    for (const char* bad : {"10.0.0.0/33", "balancer", ""})
        EXPECT_THROW(ParseCommandLine({"--trusted-proxy", bad}), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace servertest
