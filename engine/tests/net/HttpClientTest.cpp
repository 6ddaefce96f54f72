#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ChildProgram.h"
#include "EngineFixture.h"
#include "engine/net/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

HttpClient& client() { return *HttpClient::getInstance(); }

// A reference-counted stand-in for a handler's owner that reports its destruction.
class Target : public Ref {
public:
    explicit Target(int* destroyed, int* destroyedWhenHandled = nullptr)
        : destroyed_(destroyed), destroyedWhenHandled_(destroyedWhenHandled) {}
    ~Target() override { ++*destroyed_; }
    void onResponse(HttpClient*, HttpResponse*) {
        if (destroyedWhenHandled_) *destroyedWhenHandled_ = *destroyed_;
    }

private:
    int* destroyed_;
    int* destroyedWhenHandled_;
};

// What a handler saw.
struct Delivery {
    int calls = 0;
    Ptr<HttpResponse> response;
    std::thread::id thread;
};

HttpRequest* makeRequest(const std::string& url, Delivery* into, Ref* target = nullptr) {
    auto* request = HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback(target, [into](HttpClient*, HttpResponse* response) {
        ++into->calls;
        into->response = response;
        into->thread = std::this_thread::get_id();
    });
    return request;
}

// A local port that never answers, or refuses, or cannot take a connection.
class RawPort {
public:
    enum class Mode {
        Silent,   // listening, nothing accepts: a request sits unread in the kernel's queue
        Refused,  // bound, not listening: connecting is refused
        Full,     // its queue is full: a connection attempt gets no reply at all
    };

    explicit RawPort(Mode mode) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bool ok = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                  getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        port_ = ok ? ntohs(addr.sin_port) : 0;
        if (!ok || mode == Mode::Refused) return;
        listen(fd_, mode == Mode::Full ? 0 : 8);
        // A backlog of 0 holds one finished connection; every later attempt is dropped.
        if (mode == Mode::Full) {
            int filler = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(filler, reinterpret_cast<sockaddr*>(&addr), len) != 0) port_ = 0;
            fillers_.push_back(filler);
        }
    }
    ~RawPort() {
        for (int f : fillers_) close(f);
        if (fd_ >= 0) close(fd_);
    }
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // A connection has arrived in the queue.
    bool waitForConnection(int milliseconds) const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, milliseconds) == 1;
    }
    // Takes the first queued connection and reads its request head; the bytes as sent.
    std::string readRequestHead() const {
        if (!waitForConnection(5000)) return {};
        int conn = accept(fd_, nullptr, nullptr);
        std::string head;
        char buffer[1024];
        pollfd p{conn, POLLIN, 0};
        while (head.find("\r\n\r\n") == std::string::npos && poll(&p, 1, 5000) == 1) {
            ssize_t n = recv(conn, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        close(conn);
        return head;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

constexpr int kMaxFrames = 5000;

class HttpClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        server_.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"error":"broken"})", "application/json");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            authorization_ = req.get_header_value("Authorization");
            authorizationCount_ = req.get_header_value_count("Authorization");
            gik_ = req.get_header_value("GIK");
            res.set_content("ok", "text/plain");
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string piece(std::min<size_t>(4096, total - offset), 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        // Answers once the test lets it (or after a safety margin).
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            slowArrived_ = true;
            released_.wait_for(lock, 10s, [this] { return slowReleased_; });
            res.set_content("slow", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server_.is_running());
    }

    void TearDown() override {
        releaseSlow();
        client().shutdown();
        client().setTimeoutForConnect(HttpClient::kDefaultTimeoutSeconds);
        client().setTimeoutForRead(HttpClient::kDefaultTimeoutSeconds);
        client().setMaxBodySize(HttpClient::kDefaultMaxBodySize);
        client().setTransportForTesting(nullptr);
        server_.stop();
        if (thread_.joinable()) thread_.join();
        EngineFixture::TearDown();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void releaseSlow() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slowReleased_ = true;
        }
        released_.notify_all();
    }
    bool slowArrived() {
        std::lock_guard<std::mutex> lock(mutex_);
        return slowArrived_;
    }

    // Frames until `done`, with a cap so a lost response fails instead of hanging.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kMaxFrames && !done(); ++i) {
            frames(1);
            if (!done()) std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    // Sends and runs frames until the handler ran; the response, or none.
    HttpResponse* fetch(HttpRequest* request, Delivery& into) {
        client().send(request);
        if (!pumpUntil([&] { return into.calls > 0; })) return nullptr;
        return into.response.get();
    }
    HttpResponse* fetch(const std::string& target, Delivery& into) { return fetch(makeRequest(target, &into), into); }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool slowArrived_ = false;
    bool slowReleased_ = false;
    std::string authorization_;
    size_t authorizationCount_ = 0;
    std::string gik_;
};

TEST_F(HttpClientTest, CompletedTransfersKeepStatusAndBodyAndSucceedOnlyOn2xx) {
    struct Case {
        const char* name;
        std::string path;
        HttpRequest::Type type;
        std::string data;
        bool succeeded;
        long code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"plain GET", "/hello", HttpRequest::Type::Get, "", true, 200, "hello"},
        {"server error with a JSON body", "/error", HttpRequest::Type::Get, "", false, 500, R"({"error":"broken"})"},
        {"POST body", "/echo", HttpRequest::Type::Post, std::string("a=1\0b", 5), true, 200, std::string("a=1\0b", 5)},
        {"redirect followed", "/moved", HttpRequest::Type::Get, "", true, 200, "hello"},
    };
    // All in flight at once.
    std::vector<Delivery> got(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        auto* request = makeRequest(url(cases[i].path), &got[i]);
        request->setRequestType(cases[i].type);
        request->setRequestData(cases[i].data);
        request->setTag(cases[i].name);
        client().send(request);
    }
    ASSERT_TRUE(
        pumpUntil([&] { return std::all_of(got.begin(), got.end(), [](const Delivery& d) { return d.calls > 0; }); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& c = cases[i];
        HttpResponse* r = got[i].response.get();
        EXPECT_EQ(got[i].calls, 1);
        EXPECT_EQ(r->getHttpRequest()->getTag(), c.name);
        EXPECT_EQ(r->isSucceeded(), c.succeeded);
        EXPECT_EQ(r->getResponseCode(), c.code);
        EXPECT_EQ(r->getResponseData(), c.body);
        EXPECT_EQ(r->getErrorBuffer().empty(), c.succeeded) << r->getErrorBuffer();
    }
    EXPECT_NE(got[1].response->getErrorBuffer().find("500"), std::string::npos);
    EXPECT_EQ(client().getPendingCount(), 0u);
}

TEST_F(HttpClientTest, TransportFailuresAndTimeOutsFailWithTheLibrarysMessage) {
    client().setTimeoutForConnect(1);
    client().setTimeoutForRead(1);
    struct Case {
        const char* name;
        RawPort::Mode mode;
        std::vector<std::string> anyOf;  // the error names the cause
    };
    const std::vector<Case> cases = {
        {"connection refused", RawPort::Mode::Refused, {"refused", "Couldn't connect"}},
        {"connect time-out", RawPort::Mode::Full, {"timed out", "Timeout"}},
        {"server never answers", RawPort::Mode::Silent, {"too slow", "timed out"}},
    };
    // All at once: the time-outs run side by side.
    std::vector<std::unique_ptr<RawPort>> ports;
    std::vector<Delivery> got(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        ports.push_back(std::make_unique<RawPort>(cases[i].mode));
        ASSERT_GT(ports.back()->port(), 0);
        client().send(makeRequest(ports.back()->url(), &got[i]));
    }
    ASSERT_TRUE(
        pumpUntil([&] { return std::all_of(got.begin(), got.end(), [](const Delivery& d) { return d.calls > 0; }); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HttpResponse* r = got[i].response.get();
        EXPECT_FALSE(r->isSucceeded());
        EXPECT_EQ(r->getResponseCode(), 0);
        EXPECT_TRUE(r->getResponseData().empty());
        const std::string& error = r->getErrorBuffer();
        const auto& words = cases[i].anyOf;
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return error.find(word) != std::string::npos;
        })) << error;
    }
}

TEST_F(HttpClientTest, BodyOverTheLimitFailsWhetherItsLengthIsAnnouncedOrNot) {
    client().setMaxBodySize(1024);
    struct Case {
        std::string path;
        bool succeeded;
    };
    const std::vector<Case> cases = {
        {"/bytes/1024", true},
        {"/chunked/1024", true},
        {"/bytes/1025", false},
        {"/chunked/65536", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Delivery got;
        HttpResponse* r = fetch(url(c.path), got);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->isSucceeded(), c.succeeded);
        EXPECT_EQ(r->getExceededBodyLimit(), c.succeeded ? 0u : 1024u);
        if (c.succeeded) {
            EXPECT_EQ(r->getResponseData(), std::string(1024, 'x'));
        } else {
            EXPECT_TRUE(r->getResponseData().empty());
            EXPECT_EQ(r->getErrorBuffer(), "response body larger than the limit of 1024 bytes");
        }
    }
}

TEST_F(HttpClientTest, HeaderLinesReachTheServerAsWritten) {
    const std::vector<std::string> lines = {"Authorization:tok", "GIK:0f9a-key"};
    Delivery got;
    auto* request = makeRequest(url("/headers"), &got);
    request->setHeaders(lines);
    ASSERT_NE(fetch(request, got), nullptr);
    ASSERT_TRUE(got.response->isSucceeded()) << got.response->getErrorBuffer();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        EXPECT_EQ(authorizationCount_, 1u);
        EXPECT_EQ(authorization_, "tok");
        EXPECT_EQ(gik_, "0f9a-key");
    }

    // On the wire: byte for byte and in order, no blank added after the colon.
    RawPort raw(RawPort::Mode::Silent);
    Delivery rawGot;
    auto* rawRequest = makeRequest(raw.url(), &rawGot);
    rawRequest->setHeaders(lines);
    client().send(rawRequest);
    std::string head = raw.readRequestHead();
    EXPECT_NE(head.find("\r\nAuthorization:tok\r\nGIK:0f9a-key\r\n"), std::string::npos) << head;
    ASSERT_TRUE(pumpUntil([&] { return rawGot.calls > 0; }));
    EXPECT_FALSE(rawGot.response->isSucceeded());
}

TEST_F(HttpClientTest, HandlerRunsOnTheMainThreadInTheFrameAfterTheTransferEnded) {
    Delivery got;
    client().send(makeRequest(url("/slow"), &got));
    ASSERT_TRUE(pumpUntil([&] { return slowArrived(); }));
    releaseSlow();
    // The transfer ends while no frame runs: nothing may be called meanwhile.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(got.calls, 0);
    frames(1);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    EXPECT_EQ(got.response->getResponseData(), "slow");
}

TEST_F(HttpClientTest, HandlersRunInTheOrderTransfersEndedEvenWhilePaused) {
    std::vector<std::string> order;
    auto record = [&order](HttpClient*, HttpResponse* r) { order.push_back(r->getHttpRequest()->getTag()); };
    auto* slow = HttpRequest::create();
    slow->setUrl(url("/slow"));
    slow->setTag("slow");
    slow->setResponseCallback(nullptr, record);
    auto* fast = HttpRequest::create();
    fast->setUrl(url("/hello"));
    fast->setTag("fast");
    fast->setResponseCallback(nullptr, record);
    director().pause();
    client().send(slow);
    client().send(fast);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 1; }));
    releaseSlow();
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// A stand-in transport answers in the next frame, as the network would, and
// keeps the body limit; clearing it brings the network back.
TEST_F(HttpClientTest, StandInTransportAnswersAtTheNextFrameWithoutTheNetwork) {
    std::vector<std::string> asked;
    client().setTransportForTesting([&](const HttpRequest& request) {
        asked.push_back(request.getUrl() + " " + request.getTag());
        if (request.getTag() == "big") return HttpOutcome{true, 200, std::string(2048, 'x'), ""};
        return HttpOutcome{false, 503, "", "offline"};
    });
    client().setMaxBodySize(1024);
    Delivery small, big;
    HttpRequest* first = makeRequest(url("/hello"), &small);
    first->setTag("small");
    HttpRequest* second = makeRequest(url("/hello"), &big);
    second->setTag("big");
    client().send(first);
    client().send(second);
    EXPECT_EQ(small.calls + big.calls, 0) << "answered inside send()";
    EXPECT_EQ(client().getPendingCount(), 2u);
    frames(1);
    ASSERT_EQ(small.calls, 1);
    ASSERT_EQ(big.calls, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{url("/hello") + " small", url("/hello") + " big"}));
    EXPECT_FALSE(small.response->isSucceeded());
    EXPECT_EQ(small.response->getResponseCode(), 503);
    EXPECT_EQ(small.response->getErrorBuffer(), "offline");
    EXPECT_EQ(small.response->getExceededBodyLimit(), 0u);
    EXPECT_FALSE(big.response->isSucceeded());
    EXPECT_TRUE(big.response->getResponseData().empty());
    EXPECT_EQ(big.response->getErrorBuffer(), "response body larger than the limit of 1024 bytes");
    EXPECT_EQ(big.response->getExceededBodyLimit(), 1024u);
    EXPECT_EQ(client().getPendingCount(), 0u);

    client().setTransportForTesting(nullptr);
    Delivery real;
    HttpResponse* r = fetch(url("/hello"), real);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getResponseData(), "hello");
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(HttpClientTest, TargetIsRetainedUntilItsHandlerRan) {
    int destroyed = 0;
    int destroyedWhenHandled = -1;
    auto* request = HttpRequest::create();
    request->setUrl(url("/slow"));
    request->setResponseCallback(pooled(new Target(&destroyed, &destroyedWhenHandled)), &Target::onResponse);
    client().send(request);
    ASSERT_TRUE(pumpUntil([&] { return slowArrived(); }));
    frames(2);  // the pool has let go of both: only the pending request holds them
    EXPECT_EQ(destroyed, 0);
    releaseSlow();
    ASSERT_TRUE(pumpUntil([&] { return destroyedWhenHandled >= 0; }));
    EXPECT_EQ(destroyedWhenHandled, 0);
    EXPECT_EQ(destroyed, 1);  // and let go of once it ran
}

TEST_F(HttpClientTest, ShutdownWithARequestInFlightReturnsPromptlyAndDropsItsHandler) {
    RawPort silent(RawPort::Mode::Silent);
    int destroyed = 0;
    int calls = 0;
    auto* request = HttpRequest::create();
    request->setUrl(silent.url());
    request->setResponseCallback(pooled(new Target(&destroyed)), [&](HttpClient*, HttpResponse*) { ++calls; });
    client().send(request);
    ASSERT_TRUE(silent.waitForConnection(5000));
    frames(1);
    ASSERT_EQ(destroyed, 0);

    auto started = std::chrono::steady_clock::now();
    client().shutdown();
    // Far below the 60 s time-outs still in force: the transfer was aborted.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(destroyed, 1);  // released here, on the calling thread
    EXPECT_EQ(client().getPendingCount(), 0u);
    frames(5);
    EXPECT_EQ(calls, 0);

    // The client starts again on the next send.
    Delivery got;
    HttpResponse* r = fetch(url("/hello"), got);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getResponseData(), "hello");
}

TEST_F(HttpClientTest, ShutdownDropsAResponseAlreadyHandedOver) {
    Delivery got;
    client().send(makeRequest(url("/slow"), &got));
    ASSERT_TRUE(pumpUntil([&] { return slowArrived(); }));
    releaseSlow();
    // The transfer ends and its response waits for the next frame, which comes after shutdown.
    std::this_thread::sleep_for(200ms);
    client().shutdown();
    frames(3);
    EXPECT_EQ(got.calls, 0);
    EXPECT_EQ(client().getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ProcessExitsCleanlyWithATransferInFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test starts this program again: under a cross build's
    // emulator, through the emulator.
    std::vector<std::string> argv = testing::internal::GetArgvs();
    std::vector<std::string> again = childProgramArgv(argv.front());
    again.insert(again.end(), argv.begin() + 1, argv.end());
    testing::internal::SetInjectableArgvs(again);
    EXPECT_EXIT(
        {
            alarm(20);  // a hang fails instead of blocking the run
            RawPort silent(RawPort::Mode::Silent);
            Delivery got;
            client().send(makeRequest(silent.url(), &got));
            if (!silent.waitForConnection(5000)) std::_Exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
