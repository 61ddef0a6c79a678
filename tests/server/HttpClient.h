// A small blocking HTTP client (libcurl) for talking to the server under test on 127.0.0.1.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace servertest {

struct HttpReply {
    long status = 0;   // 0 when the transfer failed
    std::string body;
    std::string contentType;
    std::string error;  // curl's message when the transfer failed
};

class HttpClient {
public:
    explicit HttpClient(std::string baseUrl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// POSTs `body` as a form (or with `contentType`); `chunked` sends it without a length.
    HttpReply Post(std::string_view path, std::string_view body,
                   std::string_view contentType = "application/x-www-form-urlencoded", bool chunked = false);
    HttpReply Get(std::string_view path);
    /// A GET with extra header lines ("Name: value"), sent from `sourceAddress` (a loopback
    /// address such as 127.0.0.2) when given.
    HttpReply Get(std::string_view path, const std::vector<std::string>& headers, const std::string& sourceAddress = "");

private:
    HttpReply Perform(std::string_view path);
    std::string baseUrl_;
    void* curl_;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ (the way the game's client does).
std::string UrlEncode(std::string_view text);
/// "k1=v1&k2=v2" with both sides encoded, in the order given.
std::string FormBody(const Fields& fields);

// The paths the game posts to.
inline constexpr std::string_view kUpdateUser = "/databasemanager/database01/grimbal/updateuser.php";
inline constexpr std::string_view kGetUser = "/databasemanager/database01/grimbal/getuser.php";
inline constexpr std::string_view kAnalytics = "/databasemanager/analytics/analytics.php";

}  // namespace servertest
