/*
 * A blocking HTTP client on one libcurl easy handle, along with the encoders for form bodies. Post
 * and both Gets follow one path: reset the handle, set what is special to the request, then let
 * Perform add the shared options and run the transfer. The reset has to come first, since options
 * stay on the handle between requests. Because the handle is shared state, a client serves one
 * thread at a time.
 */
#include "HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace servertest {
namespace {

// libcurl may call this several times for one body, hence the append. Returning a number other
// than the bytes offered would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Clients may be built on several threads at once, so call_once keeps the global setup to a single
// run.
CURL* NewHandle() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

}  // namespace

HttpClient::HttpClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)), curl_(NewHandle()) {}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpReply HttpClient::Post(std::string_view path, std::string_view body, std::string_view contentType, bool chunked) {
    CURL* curl = static_cast<CURL*>(curl_);
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so the body must stay alive until Perform returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    if (!chunked) curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_slist* headers = nullptr;
    std::string type = "Content-Type: " + std::string(contentType);
    // A header name with nothing after the colon makes curl leave out the one it would add itself.
    headers = curl_slist_append(headers, contentType.empty() ? "Content-Type:" : type.c_str());
    // Keeps curl from sending "Expect: 100-continue" and pausing for an answer before a larger
    // body.
    headers = curl_slist_append(headers, "Expect:");
    if (chunked) headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    HttpReply reply = Perform(path);
    curl_slist_free_all(headers);
    return reply;
}

HttpReply HttpClient::Get(std::string_view path) {
    // Without the reset, a GET after a Post would still carry its POST options and its freed
    // header list.
    curl_easy_reset(static_cast<CURL*>(curl_));
    return Perform(path);
}

HttpReply HttpClient::Get(std::string_view path, const std::vector<std::string>& headers, const std::string& sourceAddress) {
    CURL* curl = static_cast<CURL*>(curl_);
    curl_easy_reset(curl);
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Binds the local end of the connection, so the server sees this address as its peer.
    if (!sourceAddress.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, sourceAddress.c_str());
    HttpReply reply = Perform(path);
    curl_slist_free_all(list);
    return reply;
}

HttpReply HttpClient::Perform(std::string_view path) {
    CURL* curl = static_cast<CURL*>(curl_);
    std::string url = baseUrl_ + std::string(path);
    HttpReply reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never a proxy from the environment
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        reply.error = curl_easy_strerror(code);
        return reply;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // The string belongs to the handle, and is null when the reply had no Content-Type.
    if (type) reply.contentType = type;
    return reply;
}

std::string UrlEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up index the table correctly: 0xC3 gives 12 and 3, hence
    // "%C3".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string FormBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return body;
}

}  // namespace servertest
