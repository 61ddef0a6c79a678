/*
 * Runs the HTTP client against real servers on the loopback address and checks replies, form
 * encoding, time-outs, size limits, redirects, cancelling and awaiting from routines. A typical
 * test starts a server, sends a request and runs engine frames until the request is done, because
 * the main loop's poll hook is what moves requests on. Outcomes fall into three kinds: a transport
 * failure with an error text, an HTTP error that keeps its status, and a proper answer. Settings
 * and running requests are shared by the whole process, so the fixture clears them around each
 * test.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/app/MainLoop.h"
#include "platform/routine/Scheduler.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "support/TestHttpServer.h"
#include "support/EngineFixture.h"

namespace {

using platform::Http::PostForm;
using zentara::testing::Reply;
using zentara::testing::TestHttpServer;

class HttpTest : public zentara::test::EngineTest {
protected:
    HttpTest() {
        // A new fixture is built for each test, but the hook goes into the main loop once per
        // process. Without the flag the hooks would pile up and Poll would run several times a
        // frame. The lambda captures nothing, so it may outlive the fixture that added it.
        static bool hooked = false;
        if (!hooked) platform::MainLoop::AddPollHook([] { platform::Http::Poll(); });
        hooked = true;
        platform::Settings::Reset();
    }
    ~HttpTest() override {
        // A test that stops early at a failed ASSERT can leave requests running; they must not
        // reach into the next test.
        platform::Http::AbortAll();
        platform::Settings::Reset();
    }

    // Runs frames (with a little real time between them, for the server thread) until pred holds;
    // the seconds only guard against a hang.
    bool RunUntilReal(const std::function<bool()>& pred, double seconds = 60.0) {
        // The steady clock does not jump when the system time is set, so the limit stays a true
        // span.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            // The condition is asked right after each frame and before the next, so a test can use
            // it to note the frame in which something happened.
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    // Starts a routine that awaits the request and notes the frame it resumed in.
    void Await(platform::HttpRequest request) {
        // Copies of an HttpRequest stand for the same request: tests hand one over here and keep
        // asking, or cancelling, the one they kept.
        platform::Scheduler::Start(AwaitCo(std::move(request)), this);
    }
    // The request is taken by value because the parameter then lives in the coroutine's own frame
    // across the wait. A reference could dangle once the caller has returned.
    platform::Routine AwaitCo(platform::HttpRequest request) {
        platform::HttpRequest done = co_await request;
        resumedFrame = platform::Time::frameCount;
        result = done;
    }

    // Stays -1 until the routine has resumed, so a value of 0 or more means that it went on and -1
    // at the end means that it never did.
    std::int64_t resumedFrame = -1;
    platform::HttpRequest result;
};

TEST_F(HttpTest, AGetResumesItsRoutineInTheFrameItFinished) {
    TestHttpServer server([](const auto& r) { return Reply{200, "hello " + r.path}; });
    platform::HttpRequest request = platform::Http::Get(server.url("/json"));
    Await(request);
    std::int64_t finishedFrame = -1;
    ASSERT_TRUE(RunUntilReal([&] {
        // Notes the first frame after which the request reads as done. The routine writes its own
        // frame number while that frame runs, so a resumption one frame late would make the two
        // differ by one.
        if (finishedFrame < 0 && request.isDone()) finishedFrame = platform::Time::frameCount;
        return resumedFrame >= 0;
    }));
    EXPECT_EQ(resumedFrame, finishedFrame);
    EXPECT_FALSE(result.transportFailed());
    EXPECT_FALSE(result.httpError());
    EXPECT_EQ(result.status(), 200);
    EXPECT_EQ(result.text(), "hello /json");
    EXPECT_EQ(server.requests().at(0).method, "GET");
    EXPECT_EQ(platform::Http::InFlight(), 0u);
}

TEST_F(HttpTest, AFormArrivesUrlEncodedWithItsFieldsInOrder) {
    TestHttpServer server;
    // The values hold the characters that separate or escape fields, a two-byte UTF-8 letter and
    // an empty string. Sent unescaped, the & alone would split the third field in two.
    const platform::FormFields fields{{"_tablename", "Zentara"},
                                      {"_event", "Promo Solvane"},
                                      {"b", "\xC3\xA4 & = + % / ~"},
                                      {"empty", ""},
                                      {"_playerid", "ABC123"}};
    auto request = PostForm(server.url("/databasemanager/analytics/analytics.php"), fields);
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
    ASSERT_FALSE(request.transportFailed()) << request.error();
    const auto received = server.requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, "/databasemanager/analytics/analytics.php");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    // The fields are a sequence of pairs, so this comparison covers their order as well as their
    // contents.
    EXPECT_EQ(received.form, fields);
    EXPECT_EQ(received.body, platform::Http::EncodeForm(fields));
}

TEST_F(HttpTest, StatusAndBodyAreKeptForEveryAnswer) {
    struct Case {
        int status;
        bool httpError;
    };
    // Only 2xx is an answer: a redirect that is not followed (no Location) is no answer either.
    for (const Case& c : {Case{200, false}, Case{204, false}, Case{299, false}, Case{300, true}, Case{302, true},
                          Case{399, true}, Case{400, true}, Case{404, true}, Case{500, true}}) {
        SCOPED_TRACE(c.status);
        // A 204 reply has no body by the rules of HTTP, so none is sent or expected.
        const std::string body = c.status == 204 ? "" : "body of " + std::to_string(c.status);
        // The handler refers to body and c, and runs on behalf of the server. The server is
        // declared after both, so it is destroyed before them.
        TestHttpServer server([&](const auto&) { return Reply{c.status, body}; });
        auto request = PostForm(server.url("/x"), {{"a", "1"}});
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_FALSE(request.transportFailed()) << request.error();
        EXPECT_EQ(request.httpError(), c.httpError);
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.text(), body);
    }
}

TEST_F(HttpTest, TransportFailuresAreReportedNotThrown) {
    const zentara::testing::ClosedPort closedPort;
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort.port()) + "/x";
    // A refused connection, two schemes other than HTTP, a text that is no URL and an empty one.
    // All of them have to end through isDone like any other request, with status 0 and a message,
    // so that callers need a single path for failures.
    for (const std::string& url : {closed, std::string("file:///etc/hostname"), std::string("gopher://127.0.0.1/"),
                                   std::string("not a url"), std::string("")}) {
        SCOPED_TRACE(url);
        auto request = platform::Http::Get(url);
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_TRUE(request.transportFailed());
        EXPECT_FALSE(request.httpError());
        EXPECT_EQ(request.status(), 0);
        EXPECT_FALSE(request.error().empty());
    }
}

TEST_F(HttpTest, ASlowServerRunsIntoTheTimeOutOfTheSettings) {
    platform::Settings::LoadFiles({});
    platform::Settings::Set("net.timeoutSeconds", "0.3");
    // The answer would come long after any test ends (stopping the server cuts it short).
    TestHttpServer server([](const auto&) { return Reply{200, "late", 600000}; });
    auto request = platform::Http::Get(server.url("/slow"));
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
    EXPECT_TRUE(request.transportFailed());
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(request.error().find("imed out"), std::string::npos) << request.error();
}

TEST_F(HttpTest, AReplyLongerThanTheLimitIsATransportFailureAndKeepsNothing) {
    platform::Settings::LoadFiles({});
    platform::Settings::Set("net.maxReplyBytes", "1000");
    // Exactly at the limit, one byte over it and far beyond it. 1000 bytes still pass; at 1001 the
    // request fails and the part already received is dropped, so nobody mistakes a cut text for a
    // whole one.
    for (std::size_t length : {std::size_t{1000}, std::size_t{1001}, std::size_t{300000}}) {
        SCOPED_TRACE(length);
        TestHttpServer server([&](const auto&) { return Reply{200, std::string(length, 'x')}; });
        auto request = platform::Http::Get(server.url("/big"));
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_EQ(request.transportFailed(), length > 1000) << request.error();
        EXPECT_EQ(request.text().size(), length > 1000 ? 0 : length);
        if (length > 1000) {
            EXPECT_NE(request.error().find("longer than 1000 bytes"), std::string::npos) << request.error();
        }
    }
}

TEST_F(HttpTest, ManyRequestsRunSideBySideAndAnAbandonedOneDoesNoHarm) {
    // The server echoes the value of the first field, so replies handed to the wrong request would
    // show up as wrong numbers.
    TestHttpServer server([](const auto& r) { return Reply{200, r.form.at(0).second}; });
    std::vector<platform::HttpRequest> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(PostForm(server.url("/n"), {{"n", std::to_string(i)}}));
    // A routine stopped while it waits leaves its request to finish unobserved.
    auto abandoned = platform::Scheduler::Start(AwaitCo(PostForm(server.url("/n"), {{"n", "x"}})), this);
    platform::Scheduler::Stop(abandoned);
    // The count of running requests includes the abandoned one, so reaching zero shows that it
    // finished too. Together with the twenty others the server has then seen 21 requests.
    ASSERT_TRUE(RunUntilReal([&] { return platform::Http::InFlight() == 0; }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(requests[i].text(), std::to_string(i));
    EXPECT_EQ(server.requestCount(), 21u);
    EXPECT_EQ(resumedFrame, -1);
}

TEST_F(HttpTest, AwaitingAFinishedRequestGoesOnAtOnce) {
    TestHttpServer server;
    auto request = platform::Http::Get(server.url("/"));
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
    const auto frame = platform::Time::frameCount;
    Await(request);
    // No frame runs between Await and this check. The routine starts inside Start and finds the
    // request done, so it gets past co_await without being suspended for a frame.
    EXPECT_EQ(resumedFrame, frame);
}

// Answers every connection on 127.0.0.1 with the same raw bytes, whatever was asked, and closes it:
// a peer that says things no well-behaved server library would.
class RawHttpServer {
public:
    // The address is zeroed, so it asks for port 0 and the system picks a free one, which
    // getsockname reads back for url(). The socket listens before the constructor returns, so a
    // client that connects at once waits in the queue even if the thread has not reached accept
    // yet. The thread starts last because Serve uses the socket and the answer.
    explicit RawHttpServer(std::string answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 8);
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        // On Linux the shutdown wakes a thread blocked in accept, which then fails and lets Serve
        // return. The join has to follow, as the thread uses members that are about to go.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    void Serve() {
        for (;;) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            // Reads up to the blank line that ends the headers. The search runs over the collected
            // text and not the last buffer, because the four characters may be split between two
            // reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // Without MSG_NOSIGNAL, writing to a client that has already hung up would raise
            // SIGPIPE and end the whole test program.
            send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            close(client);
        }
    }
    std::string answer_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

bool Answered(const platform::HttpRequest& request) { return !request.transportFailed() && !request.httpError(); }

TEST_F(HttpTest, InformationalAndRedirectStatusesWithABodyAreNoAnswer) {
    // The body is the text a caller would take for success, so the status has to overrule it. None
    // of these replies has a Location header, so there is nothing to follow. Whether a status ends
    // as a transport failure or an HTTP error is left open, which is why Answered is asked.
    for (const char* status : {"100 Continue", "199 Odd", "300 Multiple Choices", "302 Found", "399 Odd"}) {
        SCOPED_TRACE(status);
        RawHttpServer server(std::string("HTTP/1.1 ") + status +
                             "\r\nContent-Length: 13\r\nConnection: close\r\n\r\nupdatesuccess");
        auto request = PostForm(server.url(), {{"_username", "Ann"}});
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_FALSE(Answered(request)) << request.status() << " " << request.text();
    }
}

TEST_F(HttpTest, ARedirectIsFollowedOnItsOwnServerOnly) {
    // Plays the foreign server. It has the same host and differs by its port alone, which already
    // makes it another origin.
    TestHttpServer other([](const auto&) { return Reply{200, "updatesuccess"}; });
    struct Case {
        const char* name;
        int status;
        std::string location;
        bool followed;
        const char* method;  // of the request that follows
    };
    // 307 and 308 repeat the request with its method and body, while 301 and 303 turn the POST
    // into a GET. SELF stands for the address of the server under test, which is not known until
    // that server exists.
    const Case cases[] = {
        {"307 to another port", 307, other.url("/stolen"), false, ""},
        {"308 to another port", 308, other.url("/stolen"), false, ""},
        {"302 to another port", 302, other.url("/stolen"), false, ""},
        {"307 to a relative path", 307, "/moved", true, "POST"},
        {"308 to the same origin", 308, "SELF/moved", true, "POST"},
        {"303 to the same origin", 303, "SELF/moved", true, "GET"},
        {"301 to the same origin", 301, "SELF/moved", true, "GET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer* self = nullptr;
        TestHttpServer server([&](const zentara::testing::ReceivedRequest& r) {
            if (r.path == "/moved") return Reply{200, "updatesuccess"};
            std::string location = c.location;
            // Finding SELF at position 0 makes this a prefix test. "SELF/moved" loses its first
            // four characters and becomes the full URL of "/moved", while a relative path or a
            // foreign URL is sent as it stands.
            if (location.rfind("SELF", 0) == 0) location = self->url(location.substr(4));
            return Reply{c.status, "", 0, {{"Location", location}}};
        });
        // Set before the request goes out, so the handler does not meet the null pointer.
        self = &server;
        // The foreign server is shared by the whole table, so its count is compared with the one
        // before this case and not with zero.
        const std::size_t stolenBefore = other.requestCount();
        auto request = PostForm(server.url("/start"), {{"_username", "Ann"}});
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_EQ(other.requestCount(), stolenBefore) << "nothing reaches another server";
        EXPECT_EQ(Answered(request), c.followed) << request.status() << " " << request.error();
        if (!c.followed) {
            EXPECT_EQ(request.status(), c.status);
            continue;
        }
        EXPECT_EQ(request.text(), "updatesuccess");
        const auto received = server.requests();
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[1].path, "/moved");
        EXPECT_EQ(received[1].method, c.method);
        if (std::string(c.method) == "POST") {
            EXPECT_EQ(received[1].form, received[0].form);
        }
    }
}

TEST_F(HttpTest, ARedirectLoopEndsAsAnHttpError) {
    TestHttpServer* self = nullptr;
    // Each reply points back to the same server, so the origin rule does not end the chain; the
    // limit on redirects has to. The last 302 is then what the caller sees.
    TestHttpServer server([&](const auto&) { return Reply{302, "", 0, {{"Location", self->url("/again")}}}; });
    self = &server;
    auto request = platform::Http::Get(server.url("/"));
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
    EXPECT_TRUE(request.httpError());
    EXPECT_EQ(request.status(), 302);
    EXPECT_EQ(server.requestCount(), 9u) << "the first request and eight redirects";
}

TEST_F(HttpTest, ATimeOutOutsideItsRangeFallsBackToTheDefaultAndStillEndsARequest) {
    platform::Settings::LoadFiles({});
    // Taken literally, this value would let the request wait for ever.
    platform::Settings::Set("net.timeoutSeconds", "inf");
    TestHttpServer server([](const auto&) { return Reply{200, "late", 600000}; });
    auto request = platform::Http::Get(server.url("/slow"));
    // The guard is twice the usual one, to leave room for the default time-out to strike first.
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }, 120));
    EXPECT_TRUE(request.transportFailed());
    EXPECT_NE(request.error().find("imed out"), std::string::npos) << request.error();
}

TEST_F(HttpTest, ACancelledRequestClosesAtOnceAndReadsAsATransportFailure) {
    TestHttpServer server([](const auto&) { return Reply{200, "late", 600000}; });
    auto request = PostForm(server.url("/silent"), {{"a", "1"}});
    Await(request);
    // Gives the request a few frames to get under way. The server holds its reply back, so the
    // request cannot have finished by itself.
    Frames(3);
    ASSERT_EQ(platform::Http::InFlight(), 1u);
    request.Cancel();
    // Cancel takes effect inside the call: the request is done, carries its error and has left the
    // running count before another frame is run. The waiting routine follows in the next frame.
    EXPECT_TRUE(request.isDone());
    EXPECT_TRUE(request.transportFailed());
    EXPECT_EQ(request.error(), "cancelled");
    EXPECT_EQ(platform::Http::InFlight(), 0u);
    Frames(1);
    EXPECT_EQ(resumedFrame, platform::Time::frameCount) << "its routine goes on as after any failure";
    request.Cancel();  // harmless once done
    EXPECT_EQ(request.error(), "cancelled");
}

TEST(HttpFormTest, EncodesAsBrowsersDo) {
    struct Case {
        platform::FormFields fields;
        const char* body;
    };
    // A space becomes "+", so a real plus has to be written %2B. Of the punctuation * - . _ stay
    // as they are, while ~ is escaped, unlike in ordinary URL escaping. Text beyond ASCII is
    // escaped byte by byte, and a field without a value or a name still keeps its "=".
    const Case cases[] = {
        {{}, ""},
        {{{"a", "b"}}, "a=b"},
        {{{"_event", "Rate Us"}, {"x", "1"}}, "_event=Rate+Us&x=1"},
        {{{"k", "a&b=c+d%e"}}, "k=a%26b%3Dc%2Bd%25e"},
        {{{"k", "*-._~!/?#"}}, "k=*-._%7E%21%2F%3F%23"},
        {{{"k", "\xC3\xA9\xE2\x98\x83"}}, "k=%C3%A9%E2%98%83"},
        {{{"k y", ""}, {"", "v"}}, "k+y=&=v"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Http::EncodeForm(c.fields), c.body);
}

}  // namespace
