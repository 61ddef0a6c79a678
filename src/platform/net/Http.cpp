#include "platform/net/Http.h"

#include <curl/curl.h>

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
    bool done = false;
    bool failed = false;
};

namespace {

using State = HttpRequest::State;

struct Client {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<State>> running;

    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Client() {
        Http::AbortAll();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
};

Client& C() {
    static Client client;
    return client;
}

// A reply past the limit ends the transfer: returning less than was handed makes curl stop.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    State& s = *static_cast<State*>(user);
    const std::size_t bytes = size * count;
    if (bytes > s.maxReply - s.response.size()) {
        s.tooLong = true;
        return 0;
    }
    s.response.append(data, bytes);
    return bytes;
}

std::size_t MaxReplyBytes() {
    const std::int64_t bytes = Settings::GetInt("net.maxReplyBytes", 1 << 20);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : std::size_t{1} << 20;
}

long TimeoutMs() {
    const double seconds = Settings::GetDouble("net.timeoutSeconds", 10.0);
    if (!(seconds > 0)) return 10'000;
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

void Finish(State& s, CURLcode result) {
    if (s.tooLong) {
        s.failed = true;
        s.response.clear();
        s.error = "the reply is longer than " + std::to_string(s.maxReply) + " bytes";
    } else if (result != CURLE_OK) {
        s.failed = true;
        s.error = s.errorBuffer[0] ? s.errorBuffer : curl_easy_strerror(result);
    } else {
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.status);
    }
    curl_multi_remove_handle(C().multi, s.easy);
    curl_easy_cleanup(s.easy);
    s.easy = nullptr;
    s.done = true;
}

// The options every request has: the address, http(s) only, the time-out, where the answer goes.
void Configure(State& s, bool post) {
    CURL* e = s.easy;
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMs());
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
    s.maxReply = MaxReplyBytes();
    s.easy = curl_easy_init();
    Configure(s, post);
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

}  // namespace

bool HttpRequest::isDone() const { return !state_ || state_->done; }
bool HttpRequest::transportFailed() const { return !state_ || state_->failed; }
bool HttpRequest::httpError() const { return state_ && state_->done && state_->status >= 400; }
long HttpRequest::status() const { return state_ && state_->done ? state_->status : 0; }
const std::string& HttpRequest::text() const { return state_ && state_->done ? state_->response : Empty(); }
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
    int active = 0;
    curl_multi_perform(c.multi, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(c.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        State* s = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &s);
        Finish(*s, message->data.result);
    }
    std::erase_if(c.running, [](const auto& s) { return s->done; });
}

std::size_t InFlight() { return C().running.size(); }

void AbortAll() {
    Client& c = C();
    for (auto& s : c.running) {
        curl_multi_remove_handle(c.multi, s->easy);
        curl_easy_cleanup(s->easy);
        s->easy = nullptr;
        s->failed = true;
        s->error = "aborted";
        s->done = true;
    }
    c.running.clear();
}

}  // namespace Http
}  // namespace platform
