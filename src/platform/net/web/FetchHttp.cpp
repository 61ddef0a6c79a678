// The web build's HTTP client: the browser's fetch (emscripten's fetch API), with the same
// time-out, reply limit and http(s)-only rule as the curl one on the desktop. The browser runs
// each request and calls back between frames; nothing blocks.
#include "platform/net/Http.h"

#include <emscripten/fetch.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/settings/Settings.h"

namespace platform {

// Hands http(s) requests to the browser and keeps each outcome in a State that the game's handles
// share. Start lists the State in Running; the callbacks lead to Finish, which copies the answer
// and marks it done, and Poll then takes it off the list. The browser knows the State only as a
// raw pointer in userData, so an unfinished State must stay listed or be cut loose with Drop.
struct HttpRequest::State {
    emscripten_fetch_t* fetch = nullptr;
    std::string url;
    std::string body;  // what is sent; the browser reads it when the request starts
    std::string response;
    std::string error;
    std::size_t maxReply = 0;
    bool tooLong = false;
    long status = 0;
    bool done = false;
    bool failed = false;
};

namespace {

using State = HttpRequest::State;

// Owning the States here keeps one alive when the game discards its last HttpRequest before the
// answer comes.
std::vector<std::shared_ptr<State>>& Running() {
    static std::vector<std::shared_ptr<State>> running;
    return running;
}

int& NetworkWaits() {
    static int count = 0;
    return count;
}

std::uint64_t& Sent() {
    static std::uint64_t sent = 0;
    return sent;
}

// Its late answer is dropped (and the fetch freed then).
void Drop(State& s, std::string error) {
    if (s.fetch) {
        // The fetch outlives this call, and the State may be freed soon after it; with userData
        // null, Finish and OnProgress touch no State.
        s.fetch->userData = nullptr;
        s.fetch = nullptr;
    }
    s.failed = true;
    s.response.clear();
    s.error = std::move(error);
    s.done = true;
}

std::size_t MaxReplyBytes() {
    const std::int64_t bytes = Settings::GetInt("net.maxReplyBytes", 1 << 20);
    // Zero or less falls back to 1,048,576 bytes; a negative number cast to size_t would become a
    // huge limit.
    return bytes > 0 ? static_cast<std::size_t>(bytes) : std::size_t{1} << 20;
}

unsigned TimeoutMs() {
    const double seconds = Settings::GetDoubleIn("net.timeoutSeconds", 10.0, 0.001, 3600.0);
    // Rounds up: 0.0015 s gives 2 ms, not 1.
    return static_cast<unsigned>(std::ceil(seconds * 1000.0));
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

void Finish(emscripten_fetch_t* fetch, bool arrived) {
    auto* s = static_cast<State*>(fetch->userData);
    if (!s) {  // aborted before the browser answered
        emscripten_fetch_close(fetch);
        return;
    }
    if (s->tooLong || fetch->numBytes > s->maxReply) {
        s->failed = true;
        s->error = "the reply is longer than " + std::to_string(s->maxReply) + " bytes";
    } else if (!arrived && fetch->status == 0) {
        s->failed = true;
        s->error = fetch->statusText[0] ? fetch->statusText : "no answer (refused, unreachable or timed out)";
    } else {
        // A 404 comes through OnError, but its nonzero status brings it here: it counts as an
        // answer, so httpError() is true and transportFailed() false.
        s->status = fetch->status;
        s->response.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    s->fetch = nullptr;
    s->done = true;
    // Last, because closing frees the fetch and the data copied above.
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }
void OnProgress(emscripten_fetch_t* fetch) {
    auto* s = static_cast<State*>(fetch->userData);
    // Only marks the reply; Finish turns the mark into a failure with no body.
    if (s && fetch->dataOffset + fetch->numBytes > s->maxReply) s->tooLong = true;
}

HttpRequest Start(std::shared_ptr<State> state, bool post) {
    State& s = *state;
    s.maxReply = MaxReplyBytes();
    // Refused before any fetch: the handle comes back done, never enters Running and is not
    // counted in Sent.
    if (!IsWebAddress(s.url)) {
        s.failed = true;
        s.done = true;
        s.error = "only http and https addresses are fetched: " + s.url;
        return HttpRequest(std::move(state));
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = TimeoutMs();
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = &s;
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (post) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = s.body.data();
        attr.requestDataSize = s.body.size();
    }
    s.fetch = emscripten_fetch(&attr, s.url.c_str());
    ++Sent();
    if (!s.fetch) {
        s.failed = true;
        s.done = true;
        s.error = "the browser did not start the request";
    } else if (!s.done) {
        Running().push_back(state);
    }
    return HttpRequest(std::move(state));
}

// text() returns a reference, so its empty result needs a string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

// An empty handle reads as done and failed, so waiting on one ends at once.
bool HttpRequest::isDone() const { return !state_ || state_->done; }
bool HttpRequest::transportFailed() const { return !state_ || state_->failed; }
bool HttpRequest::httpError() const {
    // As on the desktop: only a 2xx status is an answer.
    return state_ && state_->done && !state_->failed && (state_->status < 200 || state_->status > 299);
}
long HttpRequest::status() const { return state_ && state_->done ? state_->status : 0; }
const std::string& HttpRequest::text() const { return state_ && state_->done ? state_->response : Empty(); }
void HttpRequest::Cancel() {
    if (!state_ || state_->done) return;
    Drop(*state_, "cancelled");
    // Removed here rather than at the next Poll, so InFlight() and Busy() reflect the cancel at
    // once.
    std::erase(Running(), state_);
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

// The callbacks do the finishing; a finished request still counts in InFlight() and Busy() until
// this runs.
void Poll() { std::erase_if(Running(), [](const auto& s) { return s->done; }); }

std::size_t InFlight() { return Running().size(); }

void AbortAll() {
    // Drop comes before clear(), which may free a State that its fetch would still point to.
    for (auto& s : Running()) Drop(*s, "aborted");
    Running().clear();
}

bool Busy() { return !Running().empty() || NetworkWaits() > 0; }

std::uint64_t Started() { return Sent(); }

}  // namespace Http

NetworkWait::NetworkWait() { ++NetworkWaits(); }
NetworkWait::~NetworkWait() { --NetworkWaits(); }

}  // namespace platform
