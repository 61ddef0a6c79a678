/*
 * Tests the HTTP client against a small server run inside the test, and the form encoder on its
 * own. The fixture hooks Http::Poll into the main loop, so a test starts a request, runs frames
 * through RunUntilReal until it is done, then checks the reply and what the server recorded. Tests
 * of waiting routines go through Await, which leaves the frame of resumption and the finished
 * request in the fixture's members.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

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
        // The fixture is built anew for each test while the static flag lasts for the whole
        // process, so the poll hook is added once and does not pile up.
        static bool hooked = false;
        if (!hooked) platform::MainLoop::AddPollHook([] { platform::Http::Poll(); });
        hooked = true;
        platform::Settings::Reset();
    }
    ~HttpTest() override {
        // Ends requests that a failed test may have left running and drops changed settings such
        // as net.timeoutSeconds, so neither reaches the next test.
        platform::Http::AbortAll();
        platform::Settings::Reset();
    }

    // Runs frames (with a little real time between them, for the server thread) until pred holds;
    // the seconds only guard against a hang.
    bool RunUntilReal(const std::function<bool()>& pred, double seconds = 60.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    // Starts a routine that awaits the request and notes the frame it resumed in.
    void Await(platform::HttpRequest request) {
        platform::Scheduler::Start(AwaitCo(std::move(request)), this);
    }
    // The request is taken by value because a coroutine keeps its own copy of such a parameter; a
    // reference could dangle once Await has returned and the routine is still suspended.
    platform::Routine AwaitCo(platform::HttpRequest request) {
        platform::HttpRequest done = co_await request;
        resumedFrame = platform::Time::frameCount;
        result = done;
    }

    // Stays -1 until a routine gets past its co_await, which tells a test whether one resumed at
    // all.
    std::int64_t resumedFrame = -1;
    platform::HttpRequest result;
};

TEST_F(HttpTest, AGetResumesItsRoutineInTheFrameItFinished) {
    TestHttpServer server([](const auto& r) { return Reply{200, "hello " + r.path}; });
    platform::HttpRequest request = platform::Http::Get(server.url("/json"));
    Await(request);
    std::int64_t finishedFrame = -1;
    ASSERT_TRUE(RunUntilReal([&] {
        // Notes the first frame after which the request counts as done. A routine resumed one
        // frame later would make the two numbers differ.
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
    // Compares the decoded fields, so their order, the empty value and the reserved characters
    // must survive the trip.
    EXPECT_EQ(received.form, fields);
    EXPECT_EQ(received.body, platform::Http::EncodeForm(fields));
}

TEST_F(HttpTest, StatusAndBodyAreKeptForEveryAnswer) {
    struct Case {
        int status;
        bool httpError;
    };
    // 399 and 400 sit on either side of the limit: httpError starts at 400, yet even a 500 is a
    // finished exchange and no transport failure. HTTP allows no body with a 204, hence the empty
    // text there.
    for (const Case& c : {Case{200, false}, Case{204, false}, Case{399, false}, Case{400, true}, Case{404, true},
                          Case{500, true}}) {
        SCOPED_TRACE(c.status);
        const std::string body = c.status == 204 ? "" : "body of " + std::to_string(c.status);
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
    // Besides the closed port, the list has schemes other than http and strings that are no URL.
    // Such requests still finish through isDone, with status 0 and a non-empty error.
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
    // Leaving out the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(request.error().find("imed out"), std::string::npos) << request.error();
}

TEST_F(HttpTest, AReplyLongerThanTheLimitIsATransportFailureAndKeepsNothing) {
    platform::Settings::LoadFiles({});
    platform::Settings::Set("net.maxReplyBytes", "1000");
    for (std::size_t length : {std::size_t{1000}, std::size_t{1001}, std::size_t{300000}}) {
        SCOPED_TRACE(length);
        TestHttpServer server([&](const auto&) { return Reply{200, std::string(length, 'x')}; });
        auto request = platform::Http::Get(server.url("/big"));
        ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
        EXPECT_EQ(request.transportFailed(), length > 1000) << request.error();
        // The limit is inclusive: 1000 bytes are kept whole, while 1001 leave no text at all
        // rather than the first 1000 bytes.
        EXPECT_EQ(request.text().size(), length > 1000 ? 0 : length);
        if (length > 1000) {
            EXPECT_NE(request.error().find("longer than 1000 bytes"), std::string::npos) << request.error();
        }
    }
}

TEST_F(HttpTest, ManyRequestsRunSideBySideAndAnAbandonedOneDoesNoHarm) {
    // Echoes the first field's value, so a reply handed to the wrong request would show up in the
    // comparison by index below.
    TestHttpServer server([](const auto& r) { return Reply{200, r.form.at(0).second}; });
    std::vector<platform::HttpRequest> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(PostForm(server.url("/n"), {{"n", std::to_string(i)}}));
    // A routine stopped while it waits leaves its request to finish unobserved.
    auto abandoned = platform::Scheduler::Start(AwaitCo(PostForm(server.url("/n"), {{"n", "x"}})), this);
    platform::Scheduler::Stop(abandoned);
    // Waits on the in-flight count because the test keeps no handle to the abandoned request.
    ASSERT_TRUE(RunUntilReal([&] { return platform::Http::InFlight() == 0; }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(requests[i].text(), std::to_string(i));
    // 20 kept requests plus the abandoned one, which reached the server although its routine was
    // stopped.
    EXPECT_EQ(server.requestCount(), 21u);
    EXPECT_EQ(resumedFrame, -1);
}

TEST_F(HttpTest, AwaitingAFinishedRequestGoesOnAtOnce) {
    TestHttpServer server;
    auto request = platform::Http::Get(server.url("/"));
    ASSERT_TRUE(RunUntilReal([&] { return request.isDone(); }));
    const auto frame = platform::Time::frameCount;
    // No frame runs between this call and the check, so the routine must get through its co_await
    // inside Scheduler::Start.
    Await(request);
    EXPECT_EQ(resumedFrame, frame);
}

TEST(HttpFormTest, EncodesAsBrowsersDo) {
    struct Case {
        platform::FormFields fields;
        const char* body;
    };
    // A space becomes + and a real + becomes %2B; * - . _ stay as they are, while ~ turns into
    // %7E. Text outside ASCII is encoded byte by byte, and an empty name or value keeps its =
    // sign.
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
