// The web game served beside the endpoints: which files a path reaches (never one outside the
// folder), their types, precompressed copies, revalidation, and HTTPS with a certificate.
#include "ServerFixture.h"

#include "CommandLine.h"
#include "WebRoot.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file, which the revalidation test
// depends on. Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of
// the statement, so the file is complete on return.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A status of 0 means that no usable response arrived.
struct RawHttp {
    int status = 0;
    std::string head;  // status line and headers, lower-cased names kept as sent
    std::string body;
};

// One request on a connection of its own, sent exactly as written (no client clean-up of the
// path), read to the end.
RawHttp Exchange(uint16_t port, const std::string& request) {
    RawHttp reply;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return reply;
    }
    send(fd, request.data(), request.size(), 0);
    std::string all;
    char buffer[4096];
    // Reads until the peer closes or an error occurs. Requests therefore carry "Connection:
    // close"; on a connection kept alive this loop would go on waiting after the response.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, static_cast<size_t>(n));
    close(fd);
    size_t split = all.find("\r\n\r\n");
    // Twelve bytes are the least that can hold a status: in "HTTP/1.1 200" the number starts at
    // offset 9 and ends at 12.
    if (split == std::string::npos || all.size() < 12) return reply;
    reply.status = std::atoi(all.c_str() + 9);
    // The head stops before the blank line, so its last header has no line break after it.
    reply.head = all.substr(0, split);
    reply.body = all.substr(split + 4);
    return reply;
}

// Each extra header must bring its own "\r\n", because the one added here is the blank line that
// ends the head.
RawHttp Get(uint16_t port, const std::string& path, const std::string& extraHeaders = "") {
    return Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extraHeaders + "\r\n");
}

// The name must be given in lower case. The search runs on a lower-cased copy, while the value is
// cut from the original with its case kept; the offsets agree because lowering works byte by byte.
// A missing header and an empty one both give "".
std::string Header(const RawHttp& reply, const std::string& name) {
    std::string head = reply.head;
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a header line, so "type" cannot match
    // inside "content-type".
    size_t at = head.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    // Skips the two bytes of the line break, the name and the colon: for "etag" the value starts 7
    // bytes after the match.
    size_t start = at + 3 + name.size();
    size_t end = reply.head.find("\r\n", start);
    // For the last header no line break is found, and the oversized length makes substr run to the
    // end.
    std::string value = reply.head.substr(start, end - start);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    return value;
}

// Builds a small site on disk for each test, with a file outside it that must stay out of reach,
// and starts a server on that folder.
class WebRootTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be checked again
        // here before any files are made.
        if (IsSkipped()) return;
        // The process id and the test name keep tests running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("zentara-web-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        WriteFile(root_ / "site" / "index.html", "<!doctype html>page");
        WriteFile(root_ / "site" / "zentara.js", "js text");
        // The length is given because the text starts with a NUL byte. The two copies below hold
        // plain, distinct words and no compressed data, so a response shows which file it came
        // from.
        WriteFile(root_ / "site" / "zentara.wasm", std::string("\0asm", 4));
        WriteFile(root_ / "site" / "zentara.wasm.gz", "gzip copy");
        WriteFile(root_ / "site" / "zentara.wasm.br", "brotli copy");
        WriteFile(root_ / "site" / "assets" / "font.data", "data");
        WriteFile(root_ / "site" / ".hidden", "hidden");
        WriteFile(root_ / "secret.txt", "outside");
        // The link has an ordinary name inside the site but leads to the file outside it, which a
        // check of the request path alone would not notice.
        fs::create_symlink(root_ / "secret.txt", root_ / "site" / "link.txt");
        StartServer([this](auto& config) { config.webDirectory = (root_ / "site").string(); });
    }
    void TearDown() override {
        ServerFixture::TearDown();
        // The path is still empty when SetUp was skipped, and then there is nothing to remove.
        if (!root_.empty()) fs::remove_all(root_);
    }
    uint16_t Port() const { return server_->Port(); }
    fs::path root_;
};

// A request for "/" must give the index page. Without an Accept-Encoding header the plain file is
// sent, even for the wasm file that has compressed copies. With "no-cache" a browser may keep the
// file but must ask again before using it.
TEST_P(WebRootTest, FilesAreServedWithTheirTypes) {
    struct Case {
        std::string path, type, body;
    };
    const std::vector<Case> cases = {
        {"/", "text/html; charset=utf-8", "<!doctype html>page"},
        {"/index.html", "text/html; charset=utf-8", "<!doctype html>page"},
        {"/zentara.js", "text/javascript; charset=utf-8", "js text"},
        {"/zentara.wasm", "application/wasm", std::string("\0asm", 4)},
        {"/assets/font.data", "application/octet-stream", "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RawHttp reply = Get(Port(), c.path);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(Header(reply, "content-type"), c.type);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(Header(reply, "content-encoding"), "");
        EXPECT_EQ(Header(reply, "cache-control"), "no-cache");
    }
    // The game endpoints still answer beside the files.
    EXPECT_EQ(client_->Get("/json").contentType, "application/json");
}

TEST_P(WebRootTest, NothingOutsideTheFolderOrHiddenIsServed) {
    // The paths try parent folders both plain and percent-encoded, the symbolic link, a hidden
    // file, a directory and a missing file. The last two name an existing file with a doubled
    // slash or a backslash, and they are refused as well.
    for (std::string path : {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt", "/link.txt",
                             "/.hidden", "/assets", "/missing.js", "//etc/passwd", "/assets//font.data",
                             "/assets\\font.data"}) {
        SCOPED_TRACE(path);
        RawHttp reply = Get(Port(), path);
        EXPECT_EQ(reply.status, 404);
        // Looks for the text of the outside file, so a leak is caught even in a response that has
        // the right status.
        EXPECT_EQ(reply.body.find("outside"), std::string::npos);
    }
    // Only GET and HEAD reach files.
    RawHttp posted = Exchange(Port(), "POST /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(posted.status, 404);
}

TEST_P(WebRootTest, PrecompressedCopiesGoToBrowsersThatTakeThem) {
    struct Case {
        std::string acceptEncoding, encoding, body;
    };
    // Brotli wins when both are accepted, although gzip is listed first. In the third case q=0
    // rules out br, which leaves gzip at 0.5.
    const std::vector<Case> cases = {
        {"gzip, deflate, br", "br", "brotli copy"},
        {"gzip", "gzip", "gzip copy"},
        {"br;q=0, gzip;q=0.5", "gzip", "gzip copy"},
        {"identity", "", std::string("\0asm", 4)},
        {"", "", std::string("\0asm", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        // For the last case the header is left out altogether, not sent empty.
        RawHttp reply = Get(Port(), "/zentara.wasm", c.acceptEncoding.empty() ? "" : "Accept-Encoding: " + c.acceptEncoding + "\r\n");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(Header(reply, "content-type"), "application/wasm");
        EXPECT_EQ(Header(reply, "content-encoding"), c.encoding);
        // Expected on the plain response as well, since a cache must not hand one browser's
        // variant to another.
        EXPECT_EQ(Header(reply, "vary"), "Accept-Encoding");
        EXPECT_EQ(reply.body, c.body);
    }
}

// Fetches a file, repeats the request with its ETag, then replaces the file and repeats it once
// more. The running server must notice the replacement without a restart.
TEST_P(WebRootTest, AnUnchangedFileIsRevalidatedWith304) {
    RawHttp first = Get(Port(), "/zentara.js");
    std::string etag = Header(first, "etag");
    // Stops here if there is no tag, as the conditional requests below would mean nothing without
    // one.
    ASSERT_FALSE(etag.empty());
    RawHttp again = Get(Port(), "/zentara.js", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    WriteFile(root_ / "site" / "zentara.js", "a new build of the script");
    RawHttp changed = Get(Port(), "/zentara.js", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "a new build of the script");
    EXPECT_NE(Header(changed, "etag"), etag);
}

TEST_P(WebRootTest, HeadSendsTheHeadersAlone) {
    RawHttp reply = Exchange(Port(), "HEAD /zentara.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reply.status, 200);
    // The length of "js text", the body that a GET would have returned.
    EXPECT_EQ(Header(reply, "content-length"), "7");
    EXPECT_EQ(reply.body, "");
}

TEST_P(WebRootTest, AMissingFolderStopsTheStart) {
    config_.webDirectory = (root_ / "no-such-folder").string();
    // The constructor itself must throw, so a wrong folder is reported before any request is
    // taken.
    EXPECT_THROW(zentara::server::Server server(config_), std::runtime_error);
}

// libcurl may call this several times for one response, so it appends. Returning fewer bytes than
// were offered would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

TEST_P(WebRootTest, HttpsServesThePageWithTheGivenCertificate) {
    fs::path cert = root_ / "cert.pem", key = root_ / "key.pem";
    // Makes a self-signed certificate for the loopback address. The subjectAltName entry is needed
    // because the client compares the address in the URL with the certificate, and -nodes leaves
    // the key without a passphrase.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout " + key.string() + " -out " + cert.string() +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl req failed";
    StartServer([&](auto& config) {
        config.tlsCertificateFile = cert.string();
        config.tlsKeyFile = key.string();
    });
    CURL* curl = curl_easy_init();
    std::string body;
    // Built after StartServer, because the port is read from the current server.
    std::string url = "https://127.0.0.1:" + std::to_string(Port()) + "/index.html";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, cert.c_str());  // verified against the certificate itself
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    CURLcode result = curl_easy_perform(curl);
    // libcurl writes the response code through a pointer to long, so a plain int would not do.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Cleaned up before the assertion below, which returns from the test on failure and would
    // otherwise leak the handle. The status has to be read before this point.
    curl_easy_cleanup(curl);
    ASSERT_EQ(result, CURLE_OK) << curl_easy_strerror(result);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "<!doctype html>page");
    // Plain HTTP on the same port gets no page.
    EXPECT_NE(Get(Port(), "/index.html").status, 200);

    config_.tlsKeyFile = (root_ / "index.html").string();  // not a PEM file
    EXPECT_THROW(zentara::server::Server server(config_), std::runtime_error);
}

// Checks two stages: the parser stores the values and rejects an option without its value, while a
// certificate without a key gets through parsing and is refused only by the server's constructor.
TEST(WebCommandLine, NamesTheFolderAndTheCertificateFiles) {
    auto line = zentara::server::ParseCommandLine({"--web", "build-web/site", "--tls-cert", "c.pem", "--tls-key", "k.pem"});
    EXPECT_EQ(line.config.webDirectory, "build-web/site");
    EXPECT_EQ(line.config.tlsCertificateFile, "c.pem");
    EXPECT_EQ(line.config.tlsKeyFile, "k.pem");
    EXPECT_TRUE(zentara::server::ParseCommandLine({}).config.webDirectory.empty());
    EXPECT_THROW(zentara::server::ParseCommandLine({"--web"}), std::invalid_argument);
    // One of the two files alone is refused when the server starts, not silently served as HTTP.
    auto keyless = zentara::server::ParseCommandLine({"--tls-cert", "c.pem", "--db", "sqlite::memory:"});
    EXPECT_THROW(zentara::server::Server server(keyless.config), std::runtime_error);
}

// These tests run on SQLite alone. The function at the end makes the test names end in "Sqlite"
// instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Backends, WebRootTest, ::testing::Values(Backend::Sqlite),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace servertest
