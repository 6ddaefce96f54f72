// The game-implementation request and the icon downloads against servers that
// break the connection or the protocol: the answer comes once, on the main
// thread, from the cache (or the sample), frames run meanwhile, and nothing a
// broken answer carried reaches "ads.data" or an icon file. Nor does a link or
// FIFO planted in the data folder lead a save out of it or hold it up.

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "FaultServer.h"
#include "ServiceFixture.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "engine/render/Image.h"

namespace {

using namespace servicetest;
using faults::FaultServer;
using faults::Then;
namespace reply = faults::reply;

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class ServiceFaultTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        auto* client = engine::HttpClient::getInstance();
        client->setTimeoutForRead(1);
        client->setTimeoutForTransfer(2);
        writeCache(cacheDocument());
        writeSample(doc::object(
            {doc::adSection("SAMPLE_AD"), doc::crossSection({doc::detail("SampleGame", 1, iconUrl("x"))})}));
    }
    void TearDown() override {
        auto* client = engine::HttpClient::getInstance();
        client->setTimeoutForRead(engine::HttpClient::kDefaultTimeoutSeconds);
        client->setTimeoutForTransfer(engine::HttpClient::kDefaultTransferTimeoutSeconds);
        ServiceFixture::TearDown();
    }

    void freshService(const std::string& baseUrl) {
        delegate_.calls.clear();
        service_ = TovlaHTTPServiceX::create(&delegate_);
        ASSERT_TRUE(service_->useLocalConfigServer(baseUrl));
        networkPresent();
    }

    // The network name of "at_launch" and the cross-promotion names, as the delegate got them.
    std::string adNetwork() const {
        const DelegateCall* call = delegate_.ads();
        if (!call || !call->dictionary) return "none";
        auto found = call->placements.find("at_launch");
        return found == call->placements.end() || found->second.empty() ? "empty" : found->second[0];
    }
    std::vector<std::string> crossNames() const {
        const DelegateCall* call = delegate_.cross();
        return call ? call->names : std::vector<std::string>{"(no call)"};
    }

    // Frames run from the call until both sections arrived; -1 when they never did.
    int requestCountingFrames(const std::string& token = "") {
        service_->makeGameImplementationCall("key-0001", "", token);
        EXPECT_TRUE(delegate_.calls.empty()) << "answered inside the call";
        int count = 0;
        for (; count < kMaxFrames && delegate_.calls.size() < 2; ++count) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return delegate_.calls.size() >= 2 ? count : -1;
    }
};

struct Fault {
    const char* name;
    FaultServer::Reply reply;
};

std::vector<Fault> brokenAnswers(const std::string& document) {
    const std::string whole = reply::head("200 OK", "Content-Length: " + std::to_string(document.size()) + "\r\n");
    const std::string longer =
        reply::head("200 OK", "Content-Length: " + std::to_string(document.size() + 100) + "\r\n");
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    return {
        {"reset mid-body", reply::bytes(whole + document.substr(0, document.size() / 2), Then::Reset)},
        {"whole document, then reset before the announced end", reply::bytes(longer + document, Then::Reset)},
        {"whole document, then closed before the announced end", reply::bytes(longer + document)},
        {"closed right away", reply::bytes("")},
        {"garbage instead of HTTP", reply::bytes("\x16\x03\x01 not http at all\r\n\r\n" + document)},
        {"huge header", reply::bytes(reply::head("200 OK", "X-Big: " + std::string(1 << 20, 'a') + "\r\n") + document)},
        {"bad chunk size", reply::bytes(reply::head("200 OK", chunked) + "zz\r\n" + document + "\r\n0\r\n\r\n")},
        {"chunk cut short", reply::bytes(reply::head("200 OK", chunked) + "ffff\r\n" + document)},
        {"accepted, never answered", [](FaultServer&, int, const std::string&) { return Then::Hold; }},
        {"redirect loop", reply::redirect("/rest/game/impl/again")},
        {"redirect to file://", reply::redirect("file:///etc/hostname")},
        {"redirect to ftp://", reply::redirect("ftp://127.0.0.1:1/ads.data")},
        {"a gigabyte, chunked", reply::endlessBody(chunked, 1LL << 30, true)},
        {"a byte every 0.2 s, past the transfer deadline",
         reply::trickle("Content-Length: 1000\r\n", std::chrono::milliseconds(200), 1000)},
    };
}

TEST_F(ServiceFaultTest, ABrokenAnswerGivesTheCacheOnceWhileFramesRunAndLeavesTheCacheAlone) {
    long before = peakMegabytes();
    for (auto& fault : brokenAnswers(serverDocument())) {
        SCOPED_TRACE(fault.name);
        FaultServer server(fault.reply);
        ASSERT_GT(server.port(), 0);
        freshService(server.base());
        engine::LogCapture log;
        testing::internal::CaptureStderr();
        int waited = requestCountingFrames();
        std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_GE(waited, 0) << "no answer";
        ASSERT_TRUE(settle());
        frames(3);
        EXPECT_GE(server.connections(), 1);
        EXPECT_EQ(countOf(log.lines(), "SDK::Http Response Game Implementation"), 1u);
        EXPECT_EQ(delegate_.order(), "ads,cross");
        EXPECT_EQ(adNetwork(), "CACHE_AD:0:1:Interstitial");
        EXPECT_EQ(crossNames(), std::vector<std::string>{"CacheGame"});
        EXPECT_NE(errors.find("error: on line 1: "), std::string::npos) << errors;
        EXPECT_EQ(cache(), cacheDocument());
        EXPECT_FALSE(temporaryLeft("ads.data"));
    }
    // The gigabyte was cut at the client's body limit, not held.
    EXPECT_LT(peakMegabytes() - before, 200) << "peak memory grew from " << before << " MiB";
}

TEST_F(ServiceFaultTest, WithoutACacheABrokenAnswerGivesTheSampleAndWritesNoCache) {
    std::remove(writable_.file("ads.data").c_str());
    auto faults = brokenAnswers(serverDocument());
    for (const auto& fault : {faults[1], faults[8]}) {
        SCOPED_TRACE(fault.name);
        FaultServer server(fault.reply);
        freshService(server.base());
        engine::LogCapture quiet;
        testing::internal::CaptureStderr();
        int waited = requestCountingFrames();
        testing::internal::GetCapturedStderr();
        ASSERT_GE(waited, 0);
        EXPECT_EQ(adNetwork(), "SAMPLE_AD:0:1:Interstitial");
        EXPECT_EQ(crossNames(), std::vector<std::string>{"SampleGame"});
        ASSERT_TRUE(settle());
        EXPECT_FALSE(std::filesystem::exists(writable_.file("ads.data")));
    }
}

// A body over the client's limit is dropped unread: the failure line stays,
// and one log line says why, with the limit. A body of exactly the limit is read.
TEST_F(ServiceFaultTest, ABodyOverTheLimitIsLoggedAsSuchWithTheLimit) {
    constexpr size_t kLimit = engine::HttpClient::kDefaultMaxBodySize;
    const std::string overLine = "SDK::Response body over the limit of 8388608 bytes, not read";
    std::string atLimit = serverDocument();
    atLimit.append(kLimit - atLimit.size(), ' ');
    auto announced = [](size_t length) {
        return reply::head("200 OK", "Content-Length: " + std::to_string(length) + "\r\n");
    };
    const struct {
        const char* name;
        FaultServer::Reply reply;
        bool over;
    } cases[] = {
        {"length announced past the limit", reply::bytes(announced(kLimit + 1) + serverDocument()), true},
        {"chunked past the limit", reply::endlessBody("Transfer-Encoding: chunked\r\n", 16 << 20, true), true},
        {"exactly the limit", reply::bytes(announced(kLimit) + atLimit), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultServer server(c.reply);
        freshService(server.base());
        engine::LogCapture log;
        testing::internal::CaptureStderr();
        int waited = requestCountingFrames();
        std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_GE(waited, 0) << "no answer";
        ASSERT_TRUE(settle());
        EXPECT_EQ(countOf(log.lines(), overLine), c.over ? 1u : 0u);
        EXPECT_EQ(errors.find("error: on line 1: ") != std::string::npos, c.over) << errors;
        EXPECT_EQ(adNetwork(), c.over ? "CACHE_AD:0:1:Interstitial" : "SERVER_AD:0:1:Interstitial");
    }
}

// The token and the key go only where the request was sent: a redirect from
// the configuration server is the answer (not a document), never followed.
TEST_F(ServiceFaultTest, ASignedInRequestNeverCarriesItsHeaderLinesThroughARedirect) {
    FaultServer elsewhere(
        reply::bytes(reply::head("200 OK", "Content-Length: " + std::to_string(serverDocument().size()) + "\r\n") +
                     serverDocument()));
    const std::vector<std::string> locations = {
        elsewhere.base("localhost") + "/rest/game/impl",
        elsewhere.base() + "/rest/game/impl",
        "https://127.0.0.1:" + std::to_string(elsewhere.port()) + "/rest/game/impl",
    };
    for (const auto& location : locations) {
        SCOPED_TRACE(location);
        FaultServer first(reply::redirect(location));
        freshService(first.base());
        engine::LogCapture quiet;
        testing::internal::CaptureStderr();
        int waited = requestCountingFrames("tok-SECRET-42");
        testing::internal::GetCapturedStderr();
        ASSERT_GE(waited, 0);
        ASSERT_EQ(first.heads().size(), 1u);
        EXPECT_NE(first.heads()[0].find("\r\nAuthorization:tok-SECRET-42\r\n"), std::string::npos);
        EXPECT_EQ(adNetwork(), "CACHE_AD:0:1:Interstitial");
        EXPECT_EQ(crossNames(), std::vector<std::string>{"CacheGame"});
        EXPECT_EQ(cache(), cacheDocument());
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(elsewhere.connections(), 0) << "reached: " << elsewhere.heads()[0];
}

// Links and a FIFO planted beside the cache and an icon, at the names their
// saves once used for temporary files and at the icon's own name, pointing out
// of the data folder: a normal answer writes through no link and waits on no
// FIFO, and the cache and the icon end up regular files of the game's.
TEST_F(ServiceFaultTest, PlantedLinksAndFifosBesideTheCacheAndAnIconAreNeitherFollowedNorWaitedOn) {
    TempDir outside, scratch;
    outside.write("victim.txt", "precious");
    auto picture = testpics::solid(16, 16, {20, 200, 90, 255});
    const std::string png = testpics::savePng(picture, scratch.file("icon.png"));
    ASSERT_FALSE(png.empty());
    namespace fs = std::filesystem;
    fs::create_symlink(outside.file("victim.txt"), writable_.file("ads.data.tmp"));
    fs::create_symlink(outside.file("planted.png"), writable_.file("ServerGame.png"));
    ASSERT_EQ(mkfifo(writable_.file("ServerGame.png.tmp").c_str(), 0600), 0);
    serve(200, serverDocument());
    serveIcon("s", png);
    networkPresent();

    ASSERT_TRUE(request());
    ASSERT_TRUE(settle());

    EXPECT_EQ(outside.list(), std::vector<std::string>{"victim.txt"});
    EXPECT_EQ(outside.read("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(writable_.file("ads.data"))));
    EXPECT_EQ(cache(), serverDocument());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(writable_.file("ServerGame.png"))));
    engine::Ptr<engine::Image> icon = engine::Image::create();
    EXPECT_TRUE(icon->initWithImageFile(writable_.file("ServerGame.png")));
    EXPECT_FALSE(temporaryLeft("ads.data"));
    EXPECT_FALSE(temporaryLeft("ServerGame.png"));
}

// Icons from broken servers leave no file (nor a temporary one); the others
// still arrive, and the game's answer is not held back by them.
TEST_F(ServiceFaultTest, BrokenIconDownloadsLeaveNoFileAndTheOthersArrive) {
    TempDir scratch;
    auto picture = testpics::solid(16, 16, {20, 200, 90, 255});
    const std::string png = testpics::savePng(picture, scratch.file("local.png"));
    ASSERT_FALSE(png.empty());
    const std::string pngHead = reply::head("200 OK", "Content-Length: " + std::to_string(png.size()) + "\r\n");
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    const std::vector<Fault> faults = {
        {"Reset", reply::bytes(pngHead + png.substr(0, png.size() / 2), Then::Reset)},
        {"Cut",
         reply::bytes(reply::head("200 OK", "Content-Length: " + std::to_string(png.size() + 50) + "\r\n") + png)},
        {"Closed", reply::bytes("")},
        // Complete as far as HTTP can tell (no length, ended by the close): the picture fails instead.
        {"Truncated", reply::bytes(reply::head("200 OK", "Connection: close\r\n") + png.substr(0, png.size() / 2))},
        {"Garbage", reply::bytes(png)},
        {"BadChunk", reply::bytes(reply::head("200 OK", chunked) + "-1\r\n" + png + "\r\n0\r\n\r\n")},
        {"Silent", [](FaultServer&, int, const std::string&) { return Then::Hold; }},
        {"Loop", reply::redirect("/again")},
        {"LocalFile", reply::redirect("file://" + scratch.file("local.png"))},
        {"Gigabyte", reply::endlessBody("Content-Length: " + std::to_string(1LL << 30) + "\r\n", 1LL << 30, false)},
    };
    std::vector<std::unique_ptr<FaultServer>> servers;
    std::vector<std::string> details;
    for (const auto& f : faults) {
        servers.push_back(std::make_unique<FaultServer>(f.reply));
        details.push_back(doc::detail(f.name, 1, servers.back()->url("/icon.png")));
    }
    serveIcon("good", png);
    details.push_back(doc::detail("Good", 2, iconUrl("good")));
    serve(200, doc::object({doc::adSection("SERVER_AD"), doc::crossSection(details)}));
    networkPresent();
    engine::LogCapture log;
    ASSERT_TRUE(request());
    EXPECT_EQ(crossNames().size(), faults.size() + 1);
    ASSERT_TRUE(settle());
    frames(3);
    EXPECT_EQ(countOf(log.lines(), "Image saved successfully"), 1u);
    EXPECT_EQ(countOf(log.lines(), "response failed"), faults.size() - 1);
    EXPECT_EQ(countOf(log.lines(), "Image saved unsuccessfully"), 1u) << "the truncated picture";
    EXPECT_TRUE(std::filesystem::exists(writable_.file("Good.png")));
    for (size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(faults[i].name);
        EXPECT_GE(servers[i]->connections(), 1);
        EXPECT_FALSE(std::filesystem::exists(writable_.file(std::string(faults[i].name) + ".png")));
        EXPECT_FALSE(temporaryLeft(std::string(faults[i].name) + ".png"));
    }
}

}  // namespace
