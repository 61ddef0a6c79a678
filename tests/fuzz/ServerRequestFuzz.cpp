// The game server's form decoding and request handling, through its real HTTP front on
// 127.0.0.1: a request head built from the first byte (path, method, content type), the body
// from the rest, sent in up to four pieces so that escapes and fields are cut between segments.
// Every whole request must get an HTTP reply; a crash, a hang or a sanitizer report is a finding.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Server.h"
#include "fuzz/FuzzTarget.h"
#include "server/RawConnection.h"

namespace {

constexpr const char* kPaths[] = {"/databasemanager/database01/grimbal/updateuser.php",
                                  "/databasemanager/database01/grimbal/getuser.php",
                                  "/databasemanager/analytics/analytics.php", "/json", "/elsewhere.php"};

zentara::server::Server& RunningServer() {
    // Kept for the whole run: the fuzzer exits the process without taking it down.
    static zentara::server::Server* server = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("zentara-fuzz-server-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        zentara::server::ServerConfig config;
        config.port = 0;
        config.database = "sqlite:" + (folder / "server.sqlite").string();
        config.threads = 2;
        config.logPath = "";
        config.country = "DE";
        config.perAddressLimit = 0;  // one fuzzer is many clients: thousands of connections a second
        return new zentara::server::Server(config);
    }();
    return *server;
}

// A new source address for each connection (127.1.0.1 to 127.1.255.254), so the run never
// waits for the sockets of earlier connections to be given back.
std::string NextSourceAddress() {
    static unsigned next = 0;
    const unsigned n = next++ % 65534 + 1;
    return "127.1." + std::to_string(n >> 8) + "." + std::to_string(n & 0xff);
}

std::string Head(std::uint8_t shape, std::size_t bodyBytes) {
    const char* path = kPaths[(shape & 7) % std::size(kPaths)];
    std::string head = std::string((shape & 8) ? "GET " : "POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!(shape & 32))
        head += (shape & 16) ? "Content-Type: text/plain\r\n" : "Content-Type: application/x-www-form-urlencoded\r\n";
    return head + "Content-Length: " + std::to_string(bodyBytes) + "\r\nConnection: close\r\n\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t shape = data[0], cuts = data[1];
    const std::string_view body = fuzz::Text(data + 2, size - 2);
    servertest::RawConnection connection(RunningServer().Port(), NextSourceAddress());
    fuzz::Require(connection.Connected(), "the server takes connections");
    const std::size_t pieces = 1 + cuts % 4;
    const std::size_t shift = body.empty() ? 0 : (cuts >> 2) % (body.size() / pieces + 1);
    std::size_t from = 0;
    connection.Send(Head(shape, body.size()));
    for (std::size_t piece = 1; piece <= pieces; ++piece) {
        const std::size_t to = piece == pieces ? body.size() : std::min(body.size(), body.size() * piece / pieces + shift);
        if (to > from) connection.Send(body.substr(from, to - from));
        from = std::max(from, to);
    }
    const servertest::RawReply reply = connection.ReadReply(15000);
    if (reply.status < 200 || reply.status >= 600)
        std::fprintf(stderr, "fuzz: reply status %d to a request of %zu body bytes, closed by the server: %s\n",
                     reply.status, body.size(), connection.ClosedByServer(0) ? "yes" : "no");
    fuzz::Require(reply.status >= 200 && reply.status < 600, "every whole request gets an HTTP reply");
    return 0;
}
