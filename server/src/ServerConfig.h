// Everything a server instance is started with; the command line fills it in.
#pragma once

#include "IpAddress.h"
#include "RequestForms.h"
#include "Roster.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zentara::server {

/// ServerConfig::storageCpus: set CPUs apart when the machine has enough to spare (see Server).
inline constexpr int kAutomaticStorageCpus = -1;

struct ServerConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 8080;                         // 0: any free port
    std::string database = "sqlite:zentara-server.sqlite";
    unsigned threads = 0;                         // HTTP worker threads; 0: one per CPU they may use
    int storageCpus = 0;                          // CPUs kept for the threads that commit and sync writes;
                                                  // 0: none, they share every CPU
    unsigned timeoutSeconds = 10;                 // an idle connection (no bytes either way) is closed
    unsigned requestDeadlineSeconds = 10;         // a request must arrive whole (headers and body) this soon
    unsigned connectionLimit = 0;                 // 0: as many as the file limit allows
    unsigned perAddressLimit = 128;               // connections from one client address; 0: no limit
    std::string logPath = "-";                    // request log: "-" standard error, "" none, else a file
    std::string metricsHost;                      // Prometheus endpoint; empty: none
    uint16_t metricsPort = 0;
    std::string country;                          // GET /json for loopback and private addresses;
                                                  // empty: from the locale
    std::string geoIpFolder;                      // GeoIP.dat and GeoIPv6.dat; empty: public addresses
                                                  // are not located
    std::vector<IpRange> trustedProxies;          // peers whose X-Forwarded-For names the client
    std::vector<AppTables> apps{{"Zentara", "ZentaraPlayers"}};
    std::vector<RosterEntry> roster = DefaultRoster();
    std::string webDirectory;                     // the built web game, served beside the endpoints; empty: none
    std::string tlsCertificateFile;               // PEM files; both set: HTTPS
    std::string tlsKeyFile;
    std::chrono::milliseconds recentWindow = std::chrono::days(30);  // who counts as a recent player
};

}  // namespace zentara::server
