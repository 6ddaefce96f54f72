// The HTTP client against servers that break the protocol or the connection:
// every transfer ends in exactly one handler call on the main thread, with no
// body from a broken answer, and the client keeps working afterwards.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "EngineFixture.h"
#include "FaultServer.h"
#include "engine/net/HttpClient.h"

using namespace engine;
using faults::FaultServer;
using faults::Then;
namespace reply = faults::reply;

namespace {

constexpr int kMaxFrames = 5000;
constexpr long long kGigabyte = 1LL << 30;

HttpClient& client() { return *HttpClient::getInstance(); }

// What the handler saw, and how often it ran.
struct Delivery {
    int calls = 0;
    bool onMainThread = false;
    Ptr<HttpResponse> response;
};

HttpRequest* makeRequest(const std::string& url, Delivery* into, std::vector<std::string> headers = {}) {
    auto* request = HttpRequest::create();
    request->setUrl(url);
    request->setHeaders(std::move(headers));
    auto main = std::this_thread::get_id();
    request->setResponseCallback(nullptr, [into, main](HttpClient*, HttpResponse* response) {
        ++into->calls;
        into->onMainThread = std::this_thread::get_id() == main;
        into->response = response;
    });
    return request;
}

// The process's peak resident size so far, in MiB.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

bool containsAny(const std::string& text, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const auto& w) { return text.find(w) != std::string::npos; });
}

class HttpFaultTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Short enough that the stalls below end within a second or two.
        client().setTimeoutForConnect(1);
        client().setTimeoutForRead(1);
        server_.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }

    void TearDown() override {
        client().shutdown();
        client().setTimeoutForConnect(HttpClient::kDefaultTimeoutSeconds);
        client().setTimeoutForRead(HttpClient::kDefaultTimeoutSeconds);
        client().setTimeoutForTransfer(HttpClient::kDefaultTransferTimeoutSeconds);
        client().setMaxBodySize(HttpClient::kDefaultMaxBodySize);
        server_.stop();
        if (thread_.joinable()) thread_.join();
        EngineFixture::TearDown();
    }

    // Frames until `done`; how many frames that took, or -1 when it never came.
    int framesUntil(const std::function<bool()>& done) {
        int count = 0;
        for (; count < kMaxFrames && !done(); ++count) {
            frames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done() ? count : -1;
    }

    // A good server still answers through the same client.
    void expectClientStillWorks() {
        Delivery got;
        client().send(makeRequest("http://127.0.0.1:" + std::to_string(port_) + "/hello", &got));
        ASSERT_GE(framesUntil([&] { return got.calls > 0; }), 0);
        ASSERT_TRUE(got.response->isSucceeded()) << got.response->getErrorBuffer();
        EXPECT_EQ(got.response->getResponseData(), "hello");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

struct BrokenAnswer {
    const char* name;
    FaultServer::Reply reply;
    std::vector<std::string> anyOf;  // the error names the cause
};

TEST_F(HttpFaultTest, BrokenAnswersFailOnceOnTheMainThreadWithNoBody) {
    const std::string half = reply::head("200 OK", "Content-Length: 1000\r\n") + std::string(500, '{');
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    const std::vector<BrokenAnswer> cases = {
        {"reset mid-body", reply::bytes(half, Then::Reset), {"reset", "Recv failure", "transfer closed"}},
        {"closed mid-body", reply::bytes(half), {"transfer closed with 500 bytes remaining"}},
        {"closed before any byte", reply::bytes(""), {"Empty reply"}},
        {"reset before any byte", reply::bytes("", Then::Reset), {"reset", "Recv failure", "Empty reply"}},
        {"garbage instead of HTTP", reply::bytes(std::string("\x00\xff\x13garbage\r\n\r\n{}", 17)), {"HTTP/0.9"}},
        {"huge header",
         reply::bytes(reply::head("200 OK", "X-Big: " + std::string(1 << 20, 'a') + "\r\n") + "{}"),
         {"header", "Out of memory"}},
        {"huge status line",
         reply::bytes("HTTP/1.1 200 " + std::string(1 << 20, 'O') + "\r\n\r\n{}"),
         {"header", "Out of memory"}},
        {"chunk size not hex", reply::bytes(reply::head("200 OK", chunked) + "zz\r\n{}\r\n0\r\n\r\n"), {"hexadecimal"}},
        {"chunk size negative",
         reply::bytes(reply::head("200 OK", chunked) + "-5\r\n{}\r\n0\r\n\r\n"),
         {"hexadecimal"}},
        {"chunk size too long",
         reply::bytes(reply::head("200 OK", chunked) + std::string(40, 'f') + "\r\n{}"),
         {"hexadecimal"}},
        {"chunk longer than sent",
         reply::bytes(reply::head("200 OK", chunked) + "400\r\n{}"),
         {"transfer closed", "outstanding"}},
        {"accepted, never answered",
         [](FaultServer&, int, const std::string&) { return Then::Hold; },
         {"too slow", "timed out"}},
        {"head sent, body stalls",
         reply::bytes(reply::head("200 OK", "Content-Length: 10\r\n") + "{", Then::Hold),
         {"too slow", "timed out"}},
    };
    // All at once: the stalls run side by side.
    std::vector<std::unique_ptr<FaultServer>> servers;
    std::vector<Delivery> got(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        servers.push_back(std::make_unique<FaultServer>(cases[i].reply));
        ASSERT_GT(servers.back()->port(), 0);
        client().send(makeRequest(servers.back()->url("/impl"), &got[i]));
    }
    int waited =
        framesUntil([&] { return std::all_of(got.begin(), got.end(), [](const Delivery& d) { return d.calls > 0; }); });
    ASSERT_GE(waited, 0) << "a handler never ran";
    // The stalls take a second to time out: frames that waited on them would be few.
    EXPECT_GT(waited, 10) << "frames ran while the transfers were out";
    frames(3);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(got[i].calls, 1);
        EXPECT_TRUE(got[i].onMainThread);
        EXPECT_EQ(servers[i]->connections(), 1);
        HttpResponse* r = got[i].response.get();
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->isSucceeded());
        EXPECT_TRUE(r->getResponseData().empty()) << r->getResponseData().substr(0, 40);
        EXPECT_TRUE(containsAny(r->getErrorBuffer(), cases[i].anyOf)) << r->getErrorBuffer();
    }
    EXPECT_EQ(client().getPendingCount(), 0u);
    expectClientStillWorks();
}

// A gigabyte is never held: the body limit ends the transfer at the limit,
// whether the length is announced, chunked or only ended by the close.
TEST_F(HttpFaultTest, AGigabyteBodyIsCutAtTheLimitWithoutGrowingMemory) {
    struct Case {
        const char* name;
        std::string fields;
        bool chunked;
    };
    const std::vector<Case> cases = {
        {"length announced", "Content-Length: " + std::to_string(kGigabyte) + "\r\n", false},
        {"chunked", "Transfer-Encoding: chunked\r\n", true},
        {"until the close", "Connection: close\r\n", false},
    };
    ASSERT_EQ(client().getMaxBodySize(), HttpClient::kDefaultMaxBodySize);
    long before = peakMegabytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer server(reply::endlessBody(c.fields, kGigabyte, c.chunked));
        Delivery got;
        client().send(makeRequest(server.url("/big"), &got));
        ASSERT_GE(framesUntil([&] { return got.calls > 0; }), 0);
        ASSERT_NE(got.response, nullptr);
        EXPECT_FALSE(got.response->isSucceeded());
        EXPECT_TRUE(got.response->getResponseData().empty());
        EXPECT_EQ(got.response->getErrorBuffer(), "response body larger than the limit of 8388608 bytes");
        got.response.reset();
        frames(2);
        // The server stops at the first write after the client went: far short of the gigabyte.
        EXPECT_LT(server.bytesSent(), 256LL << 20);
    }
    EXPECT_LT(peakMegabytes() - before, 200) << "peak memory grew from " << before << " MiB";
    expectClientStillWorks();
}

// A byte every 0.2 s never trips the read time-out (a stall of ten seconds here,
// far from anything a busy machine could cause), so only the deadline on the
// whole transfer ends it, long before the body would.
TEST_F(HttpFaultTest, ATricklingAnswerFailsAtTheTransferDeadline) {
    EXPECT_EQ(client().getTimeoutForTransfer(), 120);
    client().setTimeoutForRead(10);
    client().setTimeoutForTransfer(2);
    FaultServer server(reply::trickle("Content-Length: 1000\r\n", std::chrono::milliseconds(200), 1000));
    Delivery got;
    client().send(makeRequest(server.url("/slow"), &got));
    ASSERT_GE(framesUntil([&] { return got.calls > 0; }), 0) << "the trickle held the transfer";
    ASSERT_NE(got.response, nullptr);
    EXPECT_FALSE(got.response->isSucceeded());
    EXPECT_TRUE(got.response->getResponseData().empty());
    EXPECT_TRUE(containsAny(got.response->getErrorBuffer(), {"timed out", "Timeout"}))
        << got.response->getErrorBuffer();
    expectClientStillWorks();
}

TEST_F(HttpFaultTest, RedirectsOnlyToHttpAndNeverTooMany) {
    struct Case {
        const char* name;
        FaultServer::Reply reply;
        std::vector<std::string> anyOf;
    };
    const std::vector<Case> cases = {
        {"loop", reply::redirect("/again"), {"Maximum (5) redirects followed"}},
        {"to file://", reply::redirect("file:///etc/passwd"), {"not supported", "disabled"}},
        {"to ftp://", reply::redirect("ftp://127.0.0.1:1/"), {"not supported", "disabled"}},
        {"to gopher://", reply::redirect("gopher://127.0.0.1:1/"), {"not supported", "disabled"}},
        {"to dict://", reply::redirect("dict://127.0.0.1:1/"), {"not supported", "disabled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer server(c.reply);
        Delivery got;
        client().send(makeRequest(server.url("/impl"), &got));
        ASSERT_GE(framesUntil([&] { return got.calls > 0; }), 0);
        frames(2);
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.response->isSucceeded());
        EXPECT_TRUE(got.response->getResponseData().empty()) << got.response->getResponseData();
        EXPECT_TRUE(containsAny(got.response->getErrorBuffer(), c.anyOf)) << got.response->getErrorBuffer();
        // The first request and five redirects for the loop; one for the rest.
        EXPECT_EQ(server.connections(), std::string(c.name) == "loop" ? 6 : 1);
    }
    expectClientStillWorks();
}

// Header lines may carry a credential: a request with any never follows a
// redirect, so they cannot reach another host, port or scheme. The redirect
// itself is the answer.
TEST_F(HttpFaultTest, ARequestWithHeaderLinesDoesNotFollowRedirects) {
    FaultServer elsewhere(reply::bytes(reply::head("200 OK", "Content-Length: 2\r\n") + "{}"));
    struct Case {
        const char* name;
        std::string location;
    };
    const std::vector<Case> cases = {
        {"other host name", elsewhere.base("localhost") + "/impl"},
        {"other port", elsewhere.base() + "/impl"},
        {"other scheme", "https://127.0.0.1:" + std::to_string(elsewhere.port()) + "/impl"},
        {"same server", "/impl/again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer first(reply::redirect(c.location));
        Delivery got;
        client().send(makeRequest(first.url("/impl"), &got, {"Authorization:tok-SECRET", "GIK:key-0001"}));
        ASSERT_GE(framesUntil([&] { return got.calls > 0; }), 0);
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.response->isSucceeded());
        EXPECT_EQ(got.response->getResponseCode(), 302);
        EXPECT_EQ(first.connections(), 1);
        ASSERT_EQ(first.heads().size(), 1u);
        EXPECT_NE(first.heads()[0].find("\r\nAuthorization:tok-SECRET\r\n"), std::string::npos);
    }
    EXPECT_EQ(elsewhere.connections(), 0) << elsewhere.heads()[0];

    // Without header lines a redirect to another server is still followed.
    Delivery plain;
    FaultServer first(reply::redirect(elsewhere.base("localhost") + "/icon"));
    client().send(makeRequest(first.url("/icon"), &plain));
    ASSERT_GE(framesUntil([&] { return plain.calls > 0; }), 0);
    ASSERT_TRUE(plain.response->isSucceeded()) << plain.response->getErrorBuffer();
    EXPECT_EQ(plain.response->getResponseData(), "{}");
    EXPECT_EQ(elsewhere.connections(), 1);
}

}  // namespace
