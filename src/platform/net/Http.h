// HTTP requests for game code. A request starts at once and runs on the curl multi interface,
// which Http::Poll moves on once a frame (step 1); nothing ever blocks on the network.
// A routine waits for a request with `co_await request` and resumes in step 4 of the frame in
// which it finished:
//
//   platform::HttpRequest request = platform::Http::PostForm(url, {{"_event", "T2"}});
//   co_await request;
//   if (!request.transportFailed() && !request.httpError()) Use(request.text());
//
// Every request has the time-out of the setting net.timeoutSeconds (default 10 s, at most an
// hour); only http and https addresses are fetched. Redirects are followed (up to 8) only on the
// address's own scheme, host and port; any other answer outside 200-299 is an HTTP error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

/// A handle to one request; copies share it. The outcome is readable once isDone().
class HttpRequest {
public:
    struct State;

    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool isDone() const;
    /// No HTTP answer came: refused, unreachable, timed out, a bad address.
    bool transportFailed() const;
    /// An answer came, but not a 2xx one: 1xx, an unfollowed redirect, 4xx, 5xx.
    bool httpError() const;
    /// The answer's status; 0 when there was none.
    long status() const;
    /// The answer's body as received.
    const std::string& text() const;
    /// What went wrong in transport, empty otherwise.
    const std::string& error() const;
    /// Gives the request up: its connection closes at once and it reads as a transport failure
    /// ("cancelled"). Harmless once done.
    void Cancel();

private:
    std::shared_ptr<State> state_;
};

namespace Http {

HttpRequest Get(const std::string& url);
/// POSTs the fields as application/x-www-form-urlencoded UTF-8, in the order given.
HttpRequest PostForm(const std::string& url, const FormFields& fields);
/// Step 1 of every frame: moves transfers on and completes finished ones. Never blocks.
void Poll();
/// Requests started and not yet finished.
std::size_t InFlight();
/// Ends every transfer at once; unfinished requests read as transport failures (shutdown, tests).
void AbortAll();
/// Requests are in flight, or a NetworkWait lives: the game is waiting on the network.
bool Busy();
/// Requests sent so far, refused ones included: a count that only grows.
std::uint64_t Started();

/// How one request ended, for recording a game and playing it back. Requests are numbered from
/// 1 in the order they start, counted from the last SetRecorder or SetPlayback.
struct Outcome {
    std::uint64_t serial = 0;
    std::string url;
    long status = 0;
    bool failed = false;
    std::string body;
    std::string error;
    bool operator==(const Outcome&) const = default;
};
/// Told every request's outcome in the frame it finishes (an empty function stops it).
void SetRecorder(std::function<void(const Outcome&)> recorder);
/// With a playback, no request touches the network: every frame, each request still running is
/// offered to `answer` (by number and address), and the outcome it returns finishes it in that
/// frame. An empty function goes back to the network.
void SetPlayback(std::function<std::optional<Outcome>(std::uint64_t serial, const std::string& url)> answer);

/// name=value pairs joined with '&'; letters, digits and "*-._" kept, space as '+', all else %XX.
std::string EncodeForm(const FormFields& fields);

}  // namespace Http

/// A pause between tries of a request, marked for as long as this lives: the network counts as
/// busy meanwhile, so a headless run that follows the wall clock for the network (HeadlessApp)
/// waits it out in wall time, as a window would. Hold it as a named local, never a temporary:
///
///   { const platform::NetworkWait paced; co_await platform::WaitRealtime(pause); }
class NetworkWait {
public:
    NetworkWait();
    ~NetworkWait();
    NetworkWait(const NetworkWait&) = delete;
    NetworkWait& operator=(const NetworkWait&) = delete;
};

/// Lets a routine `co_await` a request: it resumes once the request is done.
struct HttpWait : WaitUntil {
    HttpRequest request;
    bool await_ready() const noexcept { return request.isDone(); }
    HttpRequest await_resume() const { return request; }
};

inline HttpWait operator co_await(const HttpRequest& request) {
    return HttpWait{{[request] { return request.isDone(); }}, request};
}

}  // namespace platform
