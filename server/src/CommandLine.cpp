/*
 * Turns the program's arguments into a ServerConfig and holds the --help text. One pass walks the
 * arguments; each option takes its value from the next one and hands it to a small reader that
 * checks form and range before the config is touched by the loop. Whatever a reader refuses goes
 * through Fail, which throws std::invalid_argument, so the caller gets either a whole CommandLine
 * or a message quoting the bad text. Rules between options are not looked at here, and the help
 * text repeats limits and defaults by hand.
 */
#include "CommandLine.h"

#include "Country.h"
#include "CountryLocator.h"

#include <arpa/inet.h>

#include <charconv>
#include <stdexcept>

namespace zentara::server {
namespace {

// [[noreturn]] tells the compiler that no path goes on after a call, which is why ReadStorageCpus
// may end in a catch block without returning a value.
[[noreturn]] void Fail(const std::string& message) { throw std::invalid_argument(message); }

// Reads a whole decimal number within low..high, both included, or fails with a message naming the
// option and the range.
unsigned ReadNumber(const std::string& option, const std::string& text, unsigned low, unsigned high) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and takes no sign for an unsigned, so " 5", "+5" and "-1" fail.
    // It stops at the first non-digit, so "12x" parses as 12 and is caught by the end check; a
    // number too big for unsigned comes back as an error, not wrapped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        Fail(option + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
             text + "\"");
    return value;
}

// Gives kAutomaticStorageCpus for "auto", else the number itself, where 0 sets no CPUs apart.
int ReadStorageCpus(const std::string& option, const std::string& text) {
    if (text == "auto") return kAutomaticStorageCpus;
    try {
        return static_cast<int>(ReadNumber(option, text, 0, 1024));
    } catch (const std::invalid_argument&) {
        // ReadNumber's message would not mention "auto", so it is replaced by one that does.
        Fail(option + " wants auto or a number from 0 to 1024, not \"" + text + "\"");
    }
}

void ReadAddress(const std::string& option, const std::string& text, std::string& host, uint16_t& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) Fail(option + " wants HOST:PORT, not \"" + text + "\"");
    std::string name = text.substr(0, colon);
    // inet_pton reads only dotted numbers and looks up no names, so this one name is translated by
    // hand; other host names are refused.
    if (name == "localhost") name = "127.0.0.1";
    in_addr address{};
    if (inet_pton(AF_INET, name.c_str(), &address) != 1)
        Fail(option + " wants an IPv4 address such as 127.0.0.1, not \"" + name + "\"");
    host = name;
    // The upper bound of 65535 is what keeps the cast to uint16_t from cutting the number. Port 0
    // is let through, as it asks for a free port.
    port = static_cast<uint16_t>(ReadNumber(option, text.substr(colon + 1), 0, 65535));
}

// "Zentara" gives events "Zentara" and players "ZentaraPlayers"; "A,B" gives "A" and "B". Only the
// first comma splits, so "A,B,C" has the players name "B,C". An empty name on either side, as in
// "A," or ",B", is refused.
AppTables ReadApp(const std::string& text) {
    size_t comma = text.find(',');
    // Without a comma, find returns npos and substr(0, npos) is the whole text, so the events name
    // needs no case of its own.
    AppTables app{text.substr(0, comma), comma == std::string::npos ? text + "Players" : text.substr(comma + 1)};
    if (app.events.empty() || app.players.empty()) Fail("--app wants NAME or NAME,PLAYERSNAME, not \"" + text + "\"");
    return app;
}

}  // namespace

// Options are applied from left to right, so a repeated single-valued one keeps its last value,
// while --app and --trusted-proxy add to their lists. --help does not end the pass: a bad option
// after it still throws.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    ServerConfig& config = result.config;
    config.storageCpus = kAutomaticStorageCpus;  // a server of its own may take the CPUs it needs
    config.geoIpFolder = kDefaultGeoIpFolder;     // it serves callers from anywhere
    // Tells the apps the config starts with from those given by --app, so that the first --app
    // replaces the former and later ones add to it.
    bool appsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the next argument and moves i past it, so it must be called once per option. It
        // takes whatever stands there: "--db --help" names a database "--help". `option` stays
        // bound to its own element, so messages still name the right option after i has moved.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) Fail(option + " needs a value");
            return args[++i];
        };
        if (option == "--help" || option == "-h") result.help = true;
        else if (option == "--listen") ReadAddress(option, value(), config.host, config.port);
        else if (option == "--metrics") ReadAddress(option, value(), config.metricsHost, config.metricsPort);
        else if (option == "--db") config.database = value();
        else if (option == "--threads") config.threads = ReadNumber(option, value(), 1, 1024);
        else if (option == "--storage-cpus") config.storageCpus = ReadStorageCpus(option, value());        else if (option == "--timeout") config.timeoutSeconds = ReadNumber(option, value(), 1, 3600);
        else if (option == "--request-deadline") config.requestDeadlineSeconds = ReadNumber(option, value(), 1, 3600);
        else if (option == "--max-connections") config.connectionLimit = ReadNumber(option, value(), 16, 1u << 20);
        else if (option == "--per-address") config.perAddressLimit = ReadNumber(option, value(), 0, 1u << 20);
        else if (option == "--log") {
            const std::string& path = value();
            // An empty path stands for no log; "-" passes through unchanged.
            config.logPath = path == "none" ? "" : path;
        } else if (option == "--country") {
            const std::string& code = value();
            // Either case is accepted, as the code is stored in the upper case form
            // NormalizeCountry returns: "gb" becomes "GB".
            if (!NormalizeCountry(code)) Fail("--country wants a two-letter code such as GB, not \"" + code + "\"");
            config.country = *NormalizeCountry(code);
        } else if (option == "--geoip") {
            const std::string& folder = value();
            // An empty folder makes CountryLocator open no database, so only loopback and private
            // callers are located.
            config.geoIpFolder = folder == "none" ? "" : folder;
        } else if (option == "--trusted-proxy") {
            const std::string& text = value();
            auto range = IpRange::Parse(text);
            // A range that cannot be parsed stops the start rather than being skipped, so a
            // mistyped proxy does not go unnoticed.
            if (!range) Fail("--trusted-proxy wants an address or ADDRESS/BITS such as 10.0.0.0/8, not \"" + text + "\"");
            config.trustedProxies.push_back(*range);
        } else if (option == "--app") {
            // Clears only once; clearing on each --app would leave just the last one.
            if (!appsGiven) config.apps.clear();
            appsGiven = true;
            config.apps.push_back(ReadApp(value()));
        } else if (option == "--roster") config.roster = LoadRoster(value());
        else if (option == "--no-roster") config.roster.clear();
        else if (option == "--recent-days")
            config.recentWindow = std::chrono::days(ReadNumber(option, value(), 1, 36500));
        else if (option == "--web") config.webDirectory = value();
        else if (option == "--tls-cert") config.tlsCertificateFile = value();
        else if (option == "--tls-key") config.tlsKeyFile = value();
        else Fail("unknown option \"" + option + "\" (see --help)");
    }
    return result;
}

// A change to an option, its range or its default in the code needs the same change here. The raw
// string ends at the first closing parenthesis followed directly by a double quote, so the text
// must not contain that pair.
std::string HelpText() {
    return R"(zentara-server: the game server of VR AR Zentara (registration, opponents, analytics).

Usage: zentara-server [options]

  --listen HOST:PORT   address to listen on (default 127.0.0.1:8080); port 0 picks a free
                       port and prints it; HOST is an IPv4 address, e.g. 0.0.0.0 for all
  --db DATABASE        sqlite:PATH (default sqlite:zentara-server.sqlite) or
                       postgresql://USER@HOST:PORT/DBNAME (the password from PGPASSWORD or
                       ~/.pgpass rather than the address, which others can see in ps)
  --threads N          HTTP worker threads (default: one per CPU they may use)
  --storage-cpus N|auto
                       CPUs kept for the threads that commit and sync writes, taken from the
                       end of the CPUs the server may use; the HTTP threads run on the rest
                       (default auto: for SQLite, 3 when at least 8 are there, else none;
                       0: none, every thread may run on every CPU)
  --timeout SECONDS    close a connection that stays silent this long (default 10)
  --request-deadline SECONDS
                       close a connection whose next request has not arrived whole this long
                       after it opened or after its last reply, however it trickles (default 10)
  --max-connections N  connections at once (default: what the file limit allows; the server
                       raises its soft file limit to the hard one)
  --per-address N      connections at once from one client address (default 128; 0: no limit,
                       for a server behind a load balancer that limits them itself)
  --metrics HOST:PORT  serve Prometheus metrics at http://HOST:PORT/metrics, a listener of its
                       own (default: none); keep it off the address players reach
  --log FILE           request log: a file, - for standard error (default), none for no log
  --country XX         country code GET /json reports to callers on loopback or a private
                       network (default: from LC_ALL / LANG, else US)
  --geoip DIR          the folder of the country databases GeoIP.dat and GeoIPv6.dat that
                       GET /json locates other callers with (default /usr/share/GeoIP, from
                       geoip-database); none: only the --country callers are located
  --trusted-proxy ADDR[/BITS]
                       a load balancer whose X-Forwarded-For header names the client, for
                       GET /json; repeat for several (default: none, the peer is the client)
  --app NAME[,PLAYERS] an application whose analytics are accepted: events name and players
                       name (default Zentara,ZentaraPlayers); repeat for several
  --roster FILE        computer opponents, one "FLAGINDEX NAME" a line (default: built in)
  --no-roster          no computer opponents: a lone player gets "nodata"
  --recent-days N      players seen within N days are drawn as opponents (default 30)
  --web DIR            serve the built web game from DIR beside the endpoints (GET of any
                       other path; .br and .gz copies are sent to browsers that take them)
  --tls-cert FILE      with --tls-key: HTTPS with this PEM certificate (chain) and key, as
  --tls-key FILE       phones give the camera and motion sensors only to secure pages
  -h, --help           this text

Endpoints: POST /databasemanager/database01/grimbal/updateuser.php,
POST /databasemanager/database01/grimbal/getuser.php, POST /databasemanager/analytics/analytics.php,
GET /json. SIGINT or SIGTERM stops the server after the writes in progress are committed.
)";
}

}  // namespace zentara::server
