#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/settings/Settings.h"

namespace platform {

struct HttpRequest::State {
    CURL* easy = nullptr;
    std::string url;
    std::string body;      // what is sent; curl reads it in place
    std::string response;
    std::string error;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t maxReply = 0;  // bytes the response may hold
    bool tooLong = false;
    long status = 0;
    int redirects = 0;     // same-origin redirects followed so far
    std::chrono::steady_clock::time_point deadline;  // the time-out covers every redirect
    bool done = false;
    bool failed = false;
    std::uint64_t serial = 0;  // the order it started in (for recording and playback)
    std::string requestedUrl;  // the address asked for; url follows redirects
};

namespace {

using State = HttpRequest::State;

struct Client {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<State>> running;
    std::uint64_t started = 0;  // requests started since the last SetRecorder or SetPlayback
    std::uint64_t sent = 0;     // requests handed to the network, a count that only grows
    std::function<void(const Http::Outcome&)> recorder;
    std::function<std::optional<Http::Outcome>(std::uint64_t, const std::string&)> playback;

    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Client() {
        // Easy handles have to leave the multi handle before it is cleaned up, and the global
        // cleanup comes after both.
        Http::AbortAll();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
};

Client& C() {
    static Client client;
    return client;
}

// NetworkWait objects alive. Apart from the client: a routine holding one may be destroyed at
// exit, after the client.
int& NetworkWaits() {
    static int count = 0;
    return count;
}

// A reply past the limit ends the transfer: returning less than was handed makes curl stop.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    State& s = *static_cast<State*>(user);
    const std::size_t bytes = size * count;
    // The subtraction cannot wrap, because the response never grows past maxReply. With a limit of
    // 1000 and 900 bytes held, 100 more are taken and 101 end the transfer.
    if (bytes > s.maxReply - s.response.size()) {
        s.tooLong = true;
        return 0;
    }
    s.response.append(data, bytes);
    return bytes;
}

std::size_t MaxReplyBytes() {
    const std::int64_t bytes = Settings::GetInt("net.maxReplyBytes", 1 << 20);
    // A zero or negative setting falls back to the default of 1048576 bytes.
    return bytes > 0 ? static_cast<std::size_t>(bytes) : std::size_t{1} << 20;
}

// An hour is far beyond any answer worth waiting for; a value outside (0, 1 h] (or not a number
// at all) falls back to the default, so the time-out can never be switched off.
std::chrono::milliseconds Timeout() {
    constexpr double kDefaultSeconds = 10.0;
    const double seconds = Settings::GetDoubleIn("net.timeoutSeconds", kDefaultSeconds, 0.001, 3600.0);
    return std::chrono::milliseconds(static_cast<long>(std::ceil(seconds * 1000.0)));
}

long RemainingMs(const State& s) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(s.deadline - steady_clock::now()).count();
    return std::max(1L, static_cast<long>(left));
}

constexpr int kMaxRedirects = 8;

void Release(State& s) {
    curl_multi_remove_handle(C().multi, s.easy);
    curl_easy_cleanup(s.easy);
    s.easy = nullptr;
    s.done = true;
}

void Fail(State& s, std::string error) {
    s.failed = true;
    s.response.clear();
    s.error = std::move(error);
    Release(s);
}

// Scheme, host and port of an address, the host in lower case; empty when it does not parse.
std::string Origin(const char* url) {
    CURLU* u = curl_url();
    std::string origin;
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        origin = std::string(scheme) + "://" + host + ":" + port;
        for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return origin;
}

// A redirect is followed only on the address's own scheme, host and port: a form is never
// carried to another server. 301, 302 and 303 go on as a GET, as browsers do; 307 and 308
// send the same request again.
bool FollowRedirect(State& s) {
    if (s.status < 300 || s.status > 399 || s.redirects >= kMaxRedirects) return false;
    char* location = nullptr;
    curl_easy_getinfo(s.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || Origin(location).empty() || Origin(location) != Origin(s.url.c_str())) return false;
    s.url = location;
    ++s.redirects;
    if (s.status != 307 && s.status != 308) curl_easy_setopt(s.easy, CURLOPT_HTTPGET, 1L);
    s.response.clear();
    s.status = 0;
    curl_multi_remove_handle(C().multi, s.easy);
    curl_easy_setopt(s.easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(s.easy, CURLOPT_TIMEOUT_MS, RemainingMs(s));
    if (CURLMcode added = curl_multi_add_handle(C().multi, s.easy); added != CURLM_OK) Fail(s, curl_multi_strerror(added));
    return true;
}

void Finish(State& s, CURLcode result) {
    if (s.tooLong) return Fail(s, "the reply is longer than " + std::to_string(s.maxReply) + " bytes");
    if (result != CURLE_OK) return Fail(s, s.errorBuffer[0] ? s.errorBuffer : curl_easy_strerror(result));
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
    if (FollowRedirect(s)) return;
    Release(s);
}

// The options every request has: the address, http(s) only, the time-out, where the answer goes.
// Redirects are not left to curl, which would follow them to any host (FollowRedirect).
void Configure(State& s, bool post) {
    CURL* e = s.easy;
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, RemainingMs(s));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
    if (post) {
        // POSTFIELDS makes curl send Content-Type: application/x-www-form-urlencoded.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
    }
}

HttpRequest Start(std::shared_ptr<State> state, bool post) {
    State& s = *state;
    s.serial = ++C().started;
    s.requestedUrl = s.url;
    if (C().playback) {  // answered by Poll from the recording
        C().running.push_back(state);
        return HttpRequest(std::move(state));
    }
    s.maxReply = MaxReplyBytes();
    s.deadline = std::chrono::steady_clock::now() + Timeout();
    s.easy = curl_easy_init();
    Configure(s, post);
    ++C().sent;
    if (CURLMcode added = curl_multi_add_handle(C().multi, s.easy); added != CURLM_OK) {
        s.error = curl_multi_strerror(added);
        s.failed = true;
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
        s.done = true;
    } else {
        C().running.push_back(state);
    }
    return HttpRequest(std::move(state));
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Tells the recorder, if any, how a request ended.
void Record(const State& s) {
    if (C().recorder) C().recorder(Http::Outcome{s.serial, s.requestedUrl, s.status, s.failed, s.response, s.error});
}

// A frame of playback: the requests the recording says finished now end as they ended then.
void PollPlayback() {
    Client& c = C();
    for (auto& s : c.running) {
        std::optional<Http::Outcome> outcome = c.playback(s->serial, s->url);
        if (!outcome) continue;
        s->status = outcome->status;
        s->failed = outcome->failed;
        s->response = std::move(outcome->body);
        s->error = std::move(outcome->error);
        s->done = true;
    }
    std::erase_if(c.running, [](const auto& s) { return s->done; });
}

}  // namespace

bool HttpRequest::isDone() const { return !state_ || state_->done; }
bool HttpRequest::transportFailed() const { return !state_ || state_->failed; }
bool HttpRequest::httpError() const {
    return state_ && state_->done && !state_->failed && (state_->status < 200 || state_->status > 299);
}
long HttpRequest::status() const { return state_ && state_->done ? state_->status : 0; }
const std::string& HttpRequest::text() const { return state_ && state_->done ? state_->response : Empty(); }
void HttpRequest::Cancel() {
    if (!state_ || state_->done) return;
    Fail(*state_, "cancelled");
    std::erase(C().running, state_);
}

const std::string& HttpRequest::error() const {
    static const std::string noRequest = "no request";
    return state_ ? state_->error : noRequest;
}

namespace Http {

HttpRequest Get(const std::string& url) {
    auto state = std::make_shared<State>();
    state->url = url;
    return Start(std::move(state), false);
}

HttpRequest PostForm(const std::string& url, const FormFields& fields) {
    auto state = std::make_shared<State>();
    state->url = url;
    state->body = EncodeForm(fields);
    return Start(std::move(state), true);
}

void Poll() {
    Client& c = C();
    if (c.running.empty()) return;
    if (c.playback) return PollPlayback();
    int active = 0;
    curl_multi_perform(c.multi, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(c.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        State* s = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &s);
        Finish(*s, message->data.result);
        if (s->done) Record(*s);  // a followed redirect is still running
    }
    std::erase_if(c.running, [](const auto& s) { return s->done; });
}

std::size_t InFlight() { return C().running.size(); }

void SetRecorder(std::function<void(const Outcome&)> recorder) {
    C().recorder = std::move(recorder);
    C().started = 0;
}

void SetPlayback(std::function<std::optional<Outcome>(std::uint64_t serial, const std::string& url)> answer) {
    C().playback = std::move(answer);
    C().started = 0;
}

bool Busy() { return !C().running.empty() || NetworkWaits() > 0; }

std::uint64_t Started() { return C().sent; }

void AbortAll() {
    Client& c = C();
    for (auto& s : c.running) Fail(*s, "aborted");
    c.running.clear();
}

}  // namespace Http

NetworkWait::NetworkWait() { ++NetworkWaits(); }
NetworkWait::~NetworkWait() { --NetworkWaits(); }

}  // namespace platform
