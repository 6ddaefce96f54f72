// The game-implementation request against a local server: its URL and header
// lines, the response handling with its per-section fall-back to the cache,
// the cache file, the delegate's calls and the facade.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "BuildSettings.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "ServiceFixture.h"
#include "TovlaGRPServer.h"

namespace {

using namespace servicetest;

using Kind = DelegateCall::Kind;

// A loopback port that answers one request with a fixed document and keeps
// the request head exactly as it arrived.
class OneShotServer {
public:
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
    // socket listens before the thread starts, so a client that connects early waits in the
    // backlog instead of being refused. If a step fails, no thread is started and the port stays
    // 0.
    explicit OneShotServer(std::string body) : body_(std::move(body)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || listen(fd_, 4) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    // The thread uses the socket and the members, so it is joined before the descriptor is closed.
    // Without a client the join lasts until the 10-second poll in serveOne gives up.
    ~OneShotServer() {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    // The running thread holds this object's address, so the object must stay where it is.
    // Deleting the copy operations also keeps the compiler from generating moves.
    OneShotServer(const OneShotServer&) = delete;
    OneShotServer& operator=(const OneShotServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The head of the request, once it has been answered.
    std::string head() {
        // Joining makes head_ readable without a lock, as the thread that wrote it has ended. A
        // second call finds nothing to join and returns the same text.
        if (thread_.joinable()) thread_.join();
        return head_;
    }

private:
    void serveOne() {
        pollfd p{fd_, POLLIN, 0};
        // The wait is limited to 10000 ms, so a request that never comes ends in an empty head and
        // a failed check, not in a hanging test.
        if (poll(&p, 1, 10000) != 1) return;
        int conn = accept(fd_, nullptr, nullptr);
        if (conn < 0) return;
        char buffer[1024];
        pollfd c{conn, POLLIN, 0};
        // The head can arrive in several pieces, and the blank line that ends it can be split
        // between two of them. The search therefore runs over all that has been collected, not
        // over the last piece.
        while (head_.find("\r\n\r\n") == std::string::npos && poll(&c, 1, 10000) == 1) {
            ssize_t n = recv(conn, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head_.append(buffer, static_cast<size_t>(n));
        }
        // Content-Length counts the bytes of the body, so the client knows where the answer ends,
        // and "Connection: close" tells it not to send another request on a connection that is
        // about to be closed.
        std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
            "\r\nConnection: close\r\n\r\n" + body_;
        size_t sent = 0;
        while (sent < reply.size()) {
            // send may take just part of the reply, hence the loop. MSG_NOSIGNAL turns a
            // connection the client has closed into an error return; without it the SIGPIPE signal
            // would end the whole test program.
            ssize_t n = send(conn, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(conn);
    }

    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::string head_;
    std::thread thread_;
};

// A loopback port nothing listens on: connecting is refused.
int refusedPort() {
    // The socket is bound to get a free port number from the system but never listens, and it is
    // closed before the number is returned. If a step fails the result is 0.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 0x7F.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class ServiceRequestTest : public ServiceFixture {
protected:
    // The base goes first, because it sets up the writable directory and the service. The network
    // is not marked present here: a test that expects a request to go out calls networkPresent or
    // freshService itself, or the service would answer from the cache without asking the server.
    void SetUp() override {
        ServiceFixture::SetUp();
        writeCache(cacheDocument());
    }

    // A fresh service and delegate, pointed at the local server, with the network present.
    void freshService() {
        // A new service is needed and not just an empty record: the dictionary keeps its tags
        // across parses, so a reused service could show a placement that an earlier row had put
        // there.
        delegate_.calls.clear();
        service_ = TovlaHTTPServiceX::create(&delegate_);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(service_->useLocalConfigServer(baseUrl()));
        networkPresent();
    }

    // "server" or "cache" by the network name of "at_launch"; "null"; "none" without a call.
    std::string adsSource() const {
        const DelegateCall* call = delegate_.ads();
        if (!call) return "none";
        if (!call->dictionary) return "null";
        auto found = call->placements.find("at_launch");
        // More than one network counts as "other", so a fall-back that added the cache's network
        // to the server's instead of replacing it would be noticed.
        if (found == call->placements.end() || found->second.size() != 1) return "other";
        // The text follows from adSection: first network, so id 0, then priority 1 and the default
        // type "Interstitial".
        if (found->second[0] == "SERVER_AD:0:1:Interstitial") return "server";
        if (found->second[0] == "CACHE_AD:0:1:Interstitial") return "cache";
        return "other";
    }
    std::string crossSource() const {
        const DelegateCall* call = delegate_.cross();
        if (!call) return "none";
        if (call->names == std::vector<std::string>{"ServerGame"}) return "server";
        if (call->names == std::vector<std::string>{"CacheGame"}) return "cache";
        // "empty" means that a call came without games, "none" that no call came at all.
        return call->names.empty() ? "empty" : "other";
    }
};

// --- the request on the wire -------------------------------------------------------------

TEST_F(ServiceRequestTest, RequestCarriesTheKeyAndTheTokenOnlyAsTheSignInStateSays) {
    struct Case {
        const char* name;
        std::string token;
        std::string requestLine;
        std::vector<std::string> headerLines;  // expected, in order; none for signed out
        const char* stateLog;
    };
    const std::string email = "kid.parent@example.com";
    // Signed out, the key is the last part of the path and there are no sign-in headers. Signed
    // in, the path ends at "impl", and the token and the key travel as the "Authorization" and
    // "GIK" lines.
    const std::vector<Case> cases = {
        {"signed out", "", "GET /rest/game/impl/key-0001 HTTP/1.1\r\n", {}, "SDK::User not signed in"},
        {"signed in",
         "tok-SECRET-42",
         "GET /rest/game/impl HTTP/1.1\r\n",
         {"Authorization:tok-SECRET-42", "GIK:key-0001"},
         "SDK::Game Center Singned In "},
        // A token that would end its header line early is never sent.
        {"token with a line break",
         "SECRET\r\nX-Injected: 1",
         "GET /rest/game/impl/key-0001 HTTP/1.1\r\n",
         {},
         "SDK::User not signed in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshService();
        // This server answers a single request, which is enough: the icon addresses inside the
        // document name the fixture's own server, so the downloads that follow do not come here.
        OneShotServer raw(serverDocument());
        ASSERT_TRUE(service_->useLocalConfigServer(raw.baseUrl()));
        engine::LogCapture log;
        testing::internal::CaptureStderr();
        service_->makeGameImplementationCall("key-0001", email, c.token);
        bool answered = pumpUntil([this] { return delegate_.calls.size() >= 2; });
        // The capture is closed before the assertion below, since a fatal failure with it still
        // open would disturb the next capture.
        std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(answered);
        std::string head = raw.head();

        // rfind with position 0 can match only at the very start, so this tests that the head
        // begins with the expected request line.
        EXPECT_EQ(head.rfind(c.requestLine, 0), 0u) << head;
        size_t previous = 0;
        for (const auto& line : c.headerLines) {
            // The line breaks on both sides make this a match of the whole header line, including
            // the missing space after the colon.
            size_t at = head.find("\r\n" + line + "\r\n");
            ASSERT_NE(at, std::string::npos) << line << "\n" << head;
            // The first header lies behind the request line, so its offset is above the starting
            // 0. From then on each line must be found further along than the one before it.
            EXPECT_GT(at, previous) << line << " out of order\n" << head;
            previous = at;
        }
        if (c.headerLines.empty()) {
            // Header names may be written in any case, so the head is lowered before the search
            // for lines that must not be there.
            EXPECT_EQ(lower(head).find("\r\nauthorization:"), std::string::npos) << head;
            EXPECT_EQ(lower(head).find("\r\ngik:"), std::string::npos) << head;
            EXPECT_EQ(head.find("X-Injected"), std::string::npos) << head;
        }
        EXPECT_EQ(head.find(email), std::string::npos) << "the e-mail address is never sent";

        // The key is a build setting: the log shows where it goes, never its value.
        std::string path = c.headerLines.empty() ? "/rest/game/impl/<redacted>" : "/rest/game/impl";
        // The state line, the redacted key and the address are compared as complete log lines, so
        // extra text after a redacted value would fail as well.
        const auto& lines = log.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.stateLog), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "SDK::GIK: <redacted>"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "SDK::urlString: " + raw.baseUrl() + path), lines.end());
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(email), std::string::npos) << line;
            // Both non-empty tokens contain "SECRET", so one search covers the valid token and the
            // one that was turned down.
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
            EXPECT_EQ(line.find("key-0001"), std::string::npos) << line;
        }
        EXPECT_EQ(errors.find("SECRET"), std::string::npos) << errors;
        EXPECT_EQ(adsSource(), "server");
        EXPECT_EQ(crossSource(), "server");
    }
}

TEST_F(ServiceRequestTest, RequestSetsTheSharedClientsConnectTimeoutToSixtySeconds) {
    auto* client = engine::HttpClient::getInstance();
    // 5 and 7 are marker values: the request must overwrite the first with 60 and leave the second
    // alone.
    client->setTimeoutForConnect(5);
    client->setTimeoutForRead(7);
    networkPresent();
    serve(200, serverDocument());
    ASSERT_TRUE(request());
    EXPECT_EQ(client->getTimeoutForConnect(), 60);
    EXPECT_EQ(client->getTimeoutForRead(), 7) << "the read time-out is left as it stands";
    // The client is shared by the whole process, and the fixture's TearDown restores just the
    // connect time-out, so the read time-out is put back here.
    client->setTimeoutForRead(engine::HttpClient::kDefaultTimeoutSeconds);
}

TEST_F(ServiceRequestTest, EndpointsAreTheBuildSettingsAndOnlyALocalServerMayReplaceProduction) {
    auto service = engine::Ptr<TovlaHTTPServiceX>(TovlaHTTPServiceX::create());
    EXPECT_EQ(service->getURL(), BuildSettings::kProductionBaseUrl);
    service->setDevMode(true);
    EXPECT_EQ(service->getURL(), BuildSettings::kDevelopmentBaseUrl);
    service->setDevMode(false);

    engine::LogCapture log;
    // Each address breaks the local-server form in its own way: hosts that are not this machine,
    // the https scheme, a loopback address that is really the user part in front of "@", a path
    // after the port, a colon without a port, and a host name that merely begins with "localhost".
    for (const char* refused : {"http://10.1.2.3:81", "http://config.example.com:81", "https://127.0.0.1:8080",
                                "http://127.0.0.1:81@config.example.com", "http://127.0.0.1:81/elsewhere",
                                "http://127.0.0.1:", "http://localhost.example.com:81"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(service->useLocalConfigServer(refused));
        // A refusal must also leave the endpoint untouched, so the address is checked after every
        // attempt and not once at the end.
        EXPECT_EQ(service->getURL(), BuildSettings::kProductionBaseUrl);
    }
    EXPECT_TRUE(log.contains("SDK::Production endpoint override refused"));
    EXPECT_TRUE(service->useLocalConfigServer("http://localhost:8081"));
    EXPECT_EQ(service->getURL(), "http://localhost:8081");
    EXPECT_TRUE(service->useLocalConfigServer(""));
    EXPECT_EQ(service->getURL(), BuildSettings::kProductionBaseUrl);
}

// --- answers and their fall-back -----------------------------------------------------------

TEST_F(ServiceRequestTest, EveryFailureFallsBackSectionBySectionAndLeavesTheCacheAlone) {
    const std::string serverAds = doc::adSection("SERVER_AD");
    const std::string serverCross = doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))});
    const std::string goodDetail = doc::detail("ServerGame", 1, iconUrl("s"));
    struct Row {
        const char* situation;
        int status;
        std::string body;
        const char* ads;    // where the ad section came from
        const char* cross;  // where the cross-promotion section came from
        const char* error;  // on standard error; "" for none
    };
    // A section stands or falls as a whole. In "network not an object" the first network is sound,
    // and in "game not an object" the first game is, yet the cache supplies the entire section.
    // The 40 bytes of "cut short" end inside the key "adPlacementTag", so the text is no JSON at
    // all and both sections fall back.
    const std::vector<Row> rows = {
        {"body empty", 200, "", "cache", "cache", "error: on line 1: "},
        {"error page", 502, "<html><body>Bad gateway</body></html>", "cache", "cache", "error: on line 1: "},
        {"cut short", 200, serverDocument().substr(0, 40), "cache", "cache", "error: on line 1: "},
        {"root is an array", 200, "[" + serverDocument() + "]", "cache", "cache",
         "error: root is not a valid JSON object\n"},
        {"root is a number", 200, "42", "cache", "cache", "error: root is not a valid JSON object\n"},
        {"ad section missing", 200, doc::object({serverCross}), "cache", "server",
         "error: Ad Placement Priorities is not a valid JSON Array\n"},
        {"ad section not an array", 200, doc::object({R"("adPlacementPriorities":{})", serverCross}), "cache", "server",
         "error: Ad Placement Priorities is not a valid JSON Array\n"},
        {"placement not an object", 200, doc::object({R"("adPlacementPriorities":["at_launch"])", serverCross}),
         "cache", "server", "error: commit data 1 is not an object\n"},
        {"networks not an array", 200,
         doc::object(
             {R"("adPlacementPriorities":[{"adPlacementTag":"at_launch","adPriorities":"ADMOB"}])", serverCross}),
         "cache", "server", "error: Ad Network Priorities is not a valid JSON Array\n"},
        {"network not an object", 200,
         doc::object(
             {R"("adPlacementPriorities":[)" + doc::placement("at_launch", {doc::network("SERVER_AD", 1), "7"}) + "]",
              serverCross}),
         "cache", "server", "error: commit data 2 is not an object\n"},
        {"cross-promotion missing", 200, doc::object({serverAds}), "server", "cache", ""},
        {"cross-promotion not an object", 200, doc::object({serverAds, R"("crossPromo":[])"}), "server", "cache", ""},
        {"details not an array", 200, doc::object({serverAds, R"("crossPromo":{"crossPromoDetails":{}})"}), "server",
         "cache", "error: Cross Promo Details is not a valid JSON Array\n"},
        {"details empty", 200, doc::object({serverAds, doc::crossSection({})}), "server", "cache", ""},
        {"detail not an object", 200, doc::object({serverAds, doc::crossSection({"null"})}), "server", "cache",
         "error: commit data 1 is not an object\n"},
        {"game not an object", 200,
         doc::object({serverAds, doc::crossSection({goodDetail, R"({"priority":2,"gameImpl":"x"})"})}), "server",
         "cache", "error: commit data 2 is not an object\n"},
        // The status code decides nothing: a valid object is parsed like any other.
        {"error status, ad section only", 500, doc::object({serverAds}), "server", "cache", ""},
        {"error status, cross-promotion only", 503, doc::object({serverCross}), "cache", "server",
         "error: Ad Placement Priorities is not a valid JSON Array\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        freshService();
        // The answer has to be in place before the request goes out, since the server thread takes
        // status and body at the moment it is asked.
        serve(row.status, row.body);
        engine::LogCapture quiet;
        testing::internal::CaptureStderr();
        bool answered = request();
        std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(answered);
        // The order holds for any mix of sources: a cached ad section still comes before a
        // cross-promotion section from the server.
        EXPECT_EQ(delegate_.order(), "ads,cross");
        EXPECT_EQ(adsSource(), row.ads);
        EXPECT_EQ(crossSource(), row.cross);
        if (*row.error)
            EXPECT_NE(errors.find(row.error), std::string::npos) << errors;
        else
            EXPECT_EQ(errors.find("error:"), std::string::npos) << errors;
        // cache() waits for queued writes before it reads, so a save started by this answer could
        // not be missed.
        EXPECT_EQ(cache(), cacheDocument()) << "a response with a failed section never replaces the cache";
        // Runs on until the icon downloads are done, which gives a late second callback the time
        // to show up in the count below.
        ASSERT_TRUE(settle());
        EXPECT_EQ(delegate_.calls.size(), 2u) << "one call of each per request";
    }
}

// The answer's own mode wins over the cache's, also when one section of it
// falls back to the cache; the cache's mode counts only when the answer has none.
TEST_F(ServiceRequestTest, TheAnswersModeWinsAndTheCachesOnlyStandsInWhenTheAnswerHasNone) {
    const std::string serverAds = doc::adSection("SERVER_AD");
    const std::string serverCross = doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))});
    const struct {
        const char* situation;
        const char* answerMode;  // the member, or "" for none
        std::vector<std::string> sections;
        bool cacheMode;
        bool expected;
    } rows[] = {
        {"false, its cross-promotion from the cache", R"("crossPromoMode":false)", {serverAds}, true, false},
        {"false, its ads from the cache", R"("crossPromoMode":false)", {serverCross}, true, false},
        {"true, its cross-promotion from the cache", R"("crossPromoMode":true)", {serverAds}, false, true},
        {"false, both sections its own", R"("crossPromoMode":false)", {serverAds, serverCross}, true, false},
        {"no mode, the cache's true", "", {serverAds}, true, true},
        {"a string is no mode, the cache's true", R"("crossPromoMode":"false")", {serverAds}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        // The row with both sections from the server turns its answer into the cache file.
        // writeCache waits for pending writes first, so that save cannot land on top of the next
        // row's cache.
        writeCache(
            doc::object({std::string(R"("crossPromoMode":)") + (row.cacheMode ? "true" : "false"),
                         doc::adSection("CACHE_AD"), doc::crossSection({doc::detail("CacheGame", 1, iconUrl("c"))})}));
        freshService();
        // The service starts from the opposite of the expected mode, so a row cannot pass because
        // nothing changed it.
        service_->setSuperCrossPromoMode(!row.expected);
        std::vector<std::string> members = row.sections;
        // The mode goes in front of the sections here, while the parser tests put it behind them.
        if (*row.answerMode) members.insert(members.begin(), row.answerMode);
        serve(200, doc::object(members));
        engine::LogCapture quiet;
        testing::internal::CaptureStderr();
        bool answered = request();
        // The text is not needed, but the capture must be closed before the next row opens one.
        // Answers without an ad section do print an error.
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(answered);
        EXPECT_EQ(service_->getSuperCrossPromoMode(), row.expected);
        ASSERT_NE(delegate_.cross(), nullptr);
        // The mode the service keeps and the one handed to the delegate are checked separately, as
        // the delegate's copy is taken when the callback runs.
        EXPECT_EQ(delegate_.cross()->superCrossPromo, row.expected);
        ASSERT_TRUE(settle());
    }
}

// With no cross-promotion data in the answer nor in the cache the service
// hands the game an empty list: the game takes it for the failure it is, and
// the games it shows stay as they were.
TEST_F(ServiceRequestTest, WithNoCrossPromotionDataAnywhereTheGameKeepsTheGamesItShows) {
    // The controller is shared by the whole process, so it is reset before the test and again at
    // the end to keep state from passing between tests.
    CrossPromoX* controller = CrossPromoX::sharedCrossPromoX();
    controller->resetForTesting();
    writeCache(doc::object({doc::adSection("CACHE_AD")}));
    auto service = engine::Ptr<TovlaHTTPServiceX>(TovlaHTTPServiceX::create(GameManager::sharedGameManager()));
    ASSERT_TRUE(service->useLocalConfigServer(baseUrl()));
    service->setNetworkStatusSourceForTesting([] { return TovlaReachabilityX::kNetworkPresent; });
    serve(200, doc::object({doc::adSection("SERVER_AD")}));
    engine::LogCapture log;
    service->makeGameImplementationCall("key-0001", "", "");
    // request() counts calls of the fixture's recording delegate, which this service does not
    // have. The log line of the game's own delegate marks the end instead.
    ASSERT_TRUE(pumpUntil([&] { return log.contains("GRPSDK::Delegate Received"); }));
    EXPECT_TRUE(log.contains("SDK::cross promo answer without games: the list shown stays"));
    EXPECT_EQ(controller->getGameItemsFromServer(), nullptr) << "the built-in list stays";
    ASSERT_TRUE(settle());
    controller->resetForTesting();
}

TEST_F(ServiceRequestTest, NoResponseObjectOrNoServerTakesEverythingFromTheCache) {
    freshService();
    // The handler is called directly with no client and no response, so both answers must be there
    // when it returns, without a frame being run.
    service_->onHttpResponseGameImplementation(nullptr, nullptr);
    EXPECT_EQ(delegate_.order(), "ads,cross");
    EXPECT_EQ(adsSource(), "cache");
    EXPECT_EQ(crossSource(), "cache");

    freshService();
    // Replaces the address that freshService has just set, so the connection is refused while the
    // network still counts as present.
    ASSERT_TRUE(service_->useLocalConfigServer("http://127.0.0.1:" + std::to_string(refusedPort())));
    engine::LogCapture quiet;
    testing::internal::CaptureStderr();
    bool answered = request();
    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answered);
    EXPECT_EQ(delegate_.order(), "ads,cross");
    EXPECT_EQ(adsSource(), "cache");
    EXPECT_EQ(crossSource(), "cache");
    EXPECT_NE(errors.find("error: on line 1: "), std::string::npos) << errors;
    EXPECT_EQ(cache(), cacheDocument());
}

TEST_F(ServiceRequestTest, ADocumentWhoseSectionsBothParseBecomesTheCacheByteForByte) {
    // Odd spacing, an escape, a member the parsers ignore, non-ASCII text and a
    // trailing newline: the cache holds the body as it came, not a re-encoding.
    const std::string body = "{ \"extra\" : [1, 2.50, \"caf\xC3\xA9\"],\n\t" + doc::adSection("SERVER_AD") + " ,  " +
                             doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))}) +
                             ", \"note\": \"a\\u0041\" }\n";
    networkPresent();
    serve(404, body);  // the status decides nothing
    ASSERT_TRUE(request());
    EXPECT_EQ(adsSource(), "server");
    EXPECT_EQ(crossSource(), "server");
    // The comparison covers the raw bytes, so a cache written from the parsed values would fail on
    // the spacing, the escape or the final newline.
    EXPECT_EQ(cache(), body);
    EXPECT_FALSE(temporaryLeft("ads.data"));

    // The next good answer replaces the whole file.
    freshService();
    // This text is shorter than the first one, so writing it over the old file without cutting
    // that off would leave a tail behind and fail the comparison.
    const std::string shorter =
        doc::object({doc::adSection("SERVER_AD"), doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))})});
    serve(200, shorter);
    ASSERT_TRUE(request());
    EXPECT_EQ(cache(), shorter);
}

TEST_F(ServiceRequestTest, WithoutADelegateTheAnswerIsStillParsedAndCached) {
    auto service = engine::Ptr<TovlaHTTPServiceX>(TovlaHTTPServiceX::create());
    ASSERT_TRUE(service->useLocalConfigServer(baseUrl()));
    service->setNetworkStatusSourceForTesting([] { return TovlaReachabilityX::kNetworkPresent; });
    const std::string body = doc::object({R"("crossPromoMode":true)", doc::adSection("SERVER_AD"),
                                          doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))})});
    serve(200, body);
    service->makeGameImplementationCall("key-0001", "", "");
    // No delegate call can signal the end, so the test watches the cache file, which holds the
    // document from SetUp until the new body replaces it.
    ASSERT_TRUE(pumpUntil([&] { return cache() == body; }));
    ASSERT_NE(service->getAdPlacementDictionay(), nullptr);
    const auto& placements = service->getAdPlacementDictionay()->placements;
    ASSERT_EQ(placements.count("at_launch"), 1u);
    EXPECT_EQ(placements.at("at_launch").at(0)->getAdName(), "SERVER_AD");
    ASSERT_EQ(service->getCrossPromoList().size(), 1u);
    EXPECT_EQ(service->getCrossPromoList()[0]->getName(), "ServerGame");
    EXPECT_TRUE(service->getSuperCrossPromoMode());
    // The recording delegate belongs to the fixture's own service, which made no request in this
    // test.
    EXPECT_TRUE(delegate_.calls.empty());
}

TEST_F(ServiceRequestTest, AfterAFallbackTheDelegateGetsTheSameDictionaryObject) {
    networkPresent();
    serve(200,
          doc::object({R"("adPlacementPriorities":[)" + doc::placement("at_launch", {doc::network("SERVER_AD", 1)}) +
                           "," + doc::placement("at_end", {doc::network("ADMOB", 2)}) + "]",
                       doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))})}));
    ASSERT_TRUE(request());
    ASSERT_NE(delegate_.ads(), nullptr);
    AdPlacementDictionary* fromServer = delegate_.ads()->dictionary.get();
    ASSERT_NE(fromServer, nullptr);

    // The first answer had both sections and so became the cache. Without this line the fall-back
    // would read SERVER_AD again, and the two sources could not be told apart.
    writeCache(cacheDocument());
    // request() returns once two calls are recorded, so with the old ones left in place it would
    // return before the second answer had come.
    delegate_.calls.clear();
    serve(200, doc::object({doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))})}));
    ASSERT_TRUE(request());
    ASSERT_EQ(adsSource(), "cache");
    EXPECT_EQ(delegate_.ads()->dictionary.get(), fromServer);
    EXPECT_EQ(service_->getAdPlacementDictionay(), fromServer);
    // The cache replaced its own tag and left the server's other tag.
    EXPECT_EQ(delegate_.ads()->placements.at("at_end"), std::vector<std::string>{"ADMOB:0:2:Interstitial"});
}

TEST_F(ServiceRequestTest, WithoutTheCacheTheSampleAnswersAndWithNeitherTheFailureCallbacksDo) {
    // SetUp has written a cache file, which would be used before the sample.
    std::remove(writable_.file("ads.data").c_str());
    writeSample(
        doc::object({doc::adSection("SAMPLE_AD"), doc::crossSection({doc::detail("SampleGame", 1, iconUrl("x"))})}));
    freshService();
    serve(200, "not json");
    ASSERT_TRUE(request());
    EXPECT_EQ(delegate_.ads()->placements.at("at_launch"), std::vector<std::string>{"SAMPLE_AD:0:1:Interstitial"});
    EXPECT_EQ(delegate_.cross()->names, std::vector<std::string>{"SampleGame"});
    EXPECT_EQ(writable_.read("ads.data"), "") << "the sample is never copied into the cache";

    std::remove(resources_.file("SampleJson.txt").c_str());
    freshService();
    // The server still sends "not json" from the first half, and with the sample removed no source
    // of data is left.
    ASSERT_TRUE(request());
    EXPECT_EQ(delegate_.order(), "ads,cross");
    EXPECT_EQ(adsSource(), "null");
    EXPECT_EQ(crossSource(), "empty");
}

// --- the facade -------------------------------------------------------------------------------

// The facade lives for the whole process, so its delegate must too.
RecordingDelegate& facadeDelegate() {
    // Allocated once and never deleted, so nothing destroys it at program exit while the facade
    // may still hold it. Its record survives from test to test, so a test clears the calls before
    // using it.
    static RecordingDelegate* delegate = new RecordingDelegate();
    return *delegate;
}

TEST_F(ServiceRequestTest, WithoutNetworkBothCallbacksComeFromTheCacheDuringTheCall) {
    // No Java VM in this program: the host's status reads 0, no network.
    ASSERT_NE(TovlaReachabilityX::ReturnNetworkStatus(), TovlaReachabilityX::kNetworkPresent);
    writeCache(doc::object({R"("crossPromoMode":true)", doc::adSection("CACHE_AD"),
                            doc::crossSection({doc::detail("CacheGame", 1, iconUrl("c"))})}));
    auto* server = TovlaGRPServer::instance();
    EXPECT_EQ(TovlaGRPServer::instance(), server);
    RecordingDelegate& delegate = facadeDelegate();
    delegate.calls.clear();
    server->setAdDelegate(&delegate);

    // The facade works with a service of its own, which is not pointed at the local server. That
    // is why the test first asserts that the network is absent: the answers then come from the
    // cache file, inside this call.
    server->gameImplementationAPI("key-0001", "", "");
    // Before any frame has run.
    ASSERT_EQ(delegate.order(), "ads,cross");
    EXPECT_EQ(delegate.ads()->placements.at("at_launch"), std::vector<std::string>{"CACHE_AD:0:1:Interstitial"});
    EXPECT_EQ(delegate.cross()->names, std::vector<std::string>{"CacheGame"});
    EXPECT_TRUE(delegate.cross()->superCrossPromo);
    EXPECT_TRUE(server->isSuperCrossPromoMode());
    // Compares addresses: the facade returns the very object its delegate was handed, not a copy.
    EXPECT_EQ(server->getAdPlacementData(), delegate.ads()->dictionary.get());
    ASSERT_EQ(server->getCrossPromoData().size(), 1u);
    EXPECT_EQ(server->getCrossPromoData()[0]->getName(), "CacheGame");
    ASSERT_TRUE(settle());
    // Checked after settling, so a request that went out late would be counted. Icon downloads
    // have a separate counter and do not matter here.
    EXPECT_EQ(configRequests(), 0);
    EXPECT_EQ(delegate.calls.size(), 2u);

    server->setDevMode(true);
    EXPECT_TRUE(server->isDevMode());
    EXPECT_TRUE(server->getService()->getIsDevMode());
    // The facade outlives this test, so the development mode is switched off again.
    server->setDevMode(false);
    EXPECT_FALSE(server->isDevMode());

    // A dictionary that went missing is made again, once.
    server->getService()->setAdPlacementDictionay(nullptr);
    // The getter creates an empty dictionary when the service has none and stores it, which the
    // second call shows by returning the same address.
    AdPlacementDictionary* made = server->getAdPlacementData();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->placements.empty());
    EXPECT_EQ(server->getAdPlacementData(), made);
}

TEST_F(ServiceRequestTest, ANullDelegateIsRefusedAndTheStoredOneKept) {
    engine::LogCapture log;
    // The refused null must not clear the field: the delegate set at creation stays, and the log
    // tells the two outcomes apart.
    service_->setDelagate(nullptr);
    EXPECT_EQ(service_->getDelagate(), &delegate_);
    EXPECT_TRUE(log.contains("SDK::TEST::delegate not fine"));
    RecordingDelegate other;
    service_->setDelagate(&other);
    EXPECT_EQ(service_->getDelagate(), &other);
    EXPECT_TRUE(log.contains("SDK::TEST::delegate is fine"));
    // The local delegate is destroyed when this test body ends, before TearDown releases the
    // service, so the fixture's delegate is put back first.
    service_->setDelagate(&delegate_);
}

}  // namespace
