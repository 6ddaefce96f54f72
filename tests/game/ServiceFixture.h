#pragma once
// The game-implementation service on a fresh writable directory and resource
// root, a recording delegate, a local configuration server (cpp-httplib) the
// production endpoint is pointed at, and small JSON document builders.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace servicetest {

// What one delegate call was handed, copied at the time of the call.
struct DelegateCall {
    enum class Kind { Ads, CrossPromo };
    Kind kind = Kind::Ads;
    // Ads: the dictionary object as handed (null allowed) and its content then,
    // tag → "NAME:id:priority:type" per network.
    engine::Ptr<AdPlacementDictionary> dictionary;
    std::map<std::string, std::vector<std::string>> placements;
    // Cross-promotion: whether an array came, its entry names in order, the mode.
    bool hadArray = false;
    std::vector<std::string> names;
    bool superCrossPromo = false;
};

class RecordingDelegate : public TovlaServiceDelegate {
public:
    void onCrossPromoResponse(const CrossPromoList* array, bool superCrossPromo) override {
        DelegateCall call;
        call.kind = DelegateCall::Kind::CrossPromo;
        call.hadArray = array != nullptr;
        if (array)
            for (const auto& entry : *array) call.names.push_back(entry->getName());
        call.superCrossPromo = superCrossPromo;
        calls.push_back(std::move(call));
    }
    void onAdMediationResponse(AdPlacementDictionary* dictionary) override {
        DelegateCall call;
        call.kind = DelegateCall::Kind::Ads;
        call.dictionary = dictionary;
        if (dictionary)
            for (const auto& [tag, networks] : dictionary->placements)
                for (const auto& n : networks)
                    call.placements[tag].push_back(std::string(n->getAdName()) + ":" + std::to_string(n->getAdID()) +
                                                   ":" + std::to_string(n->getAdPriority()) + ":" +
                                                   std::string(n->getAdType()));
        calls.push_back(std::move(call));
    }

    // "ads" and "cross" in call order, e.g. "ads,cross".
    std::string order() const {
        std::string out;
        for (const auto& c : calls)
            out += std::string(out.empty() ? "" : ",") + (c.kind == DelegateCall::Kind::Ads ? "ads" : "cross");
        return out;
    }
    const DelegateCall* first(DelegateCall::Kind kind) const {
        for (const auto& c : calls)
            if (c.kind == kind) return &c;
        return nullptr;
    }
    const DelegateCall* ads() const { return first(DelegateCall::Kind::Ads); }
    const DelegateCall* cross() const { return first(DelegateCall::Kind::CrossPromo); }

    std::vector<DelegateCall> calls;
};

// Small documents of the server's format.
namespace doc {

inline std::string network(const std::string& name, int priority, const std::string& type = "Interstitial") {
    return R"({"adNetworkName":")" + name + R"(","adTypeTag":")" + type + R"(","priority":)" +
           std::to_string(priority) + "}";
}
inline std::string placement(const std::string& tag, const std::vector<std::string>& networks) {
    std::string list;
    for (const auto& n : networks) list += (list.empty() ? "" : ",") + n;
    return R"({"adPlacementTag":")" + tag + R"(","adPriorities":[)" + list + "]}";
}
// A placement "at_launch" with one network of that name at priority 1.
inline std::string adSection(const std::string& networkName) {
    return R"("adPlacementPriorities":[)" + placement("at_launch", {network(networkName, 1)}) + "]";
}
// Text as it stands inside a JSON string: quotes, backslashes and control characters escaped.
inline std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
inline std::string detail(const std::string& name, int priority, const std::string& iconUrl) {
    std::string n = escaped(name);
    return R"({"priority":)" + std::to_string(priority) + R"(,"gameImpl":{"gameImplementationName":")" + n +
           R"(","icon":")" + iconUrl + R"(","link":"market://details?id=com.example.)" + n +
           R"(","gameImplementationKey":"key-)" + n + R"(","packageName":"com.example.)" + n + R"("}})";
}
inline std::string crossSection(const std::vector<std::string>& details) {
    std::string list;
    for (const auto& d : details) list += (list.empty() ? "" : ",") + d;
    return R"("crossPromo":{"crossPromoDetails":[)" + list + "]}";
}
inline std::string object(const std::vector<std::string>& members) {
    std::string body;
    for (const auto& m : members) body += (body.empty() ? "" : ",") + m;
    return "{" + body + "}";
}

}  // namespace doc

class ServiceFixture : public EngineFixture {
protected:
    static constexpr int kMaxFrames = 5000;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_FALSE(writable_.path().empty());
        ASSERT_FALSE(resources_.path().empty());
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setSearchPaths({resources_.path() + "/"});
        files->setWritablePath(writable_.path());

        server_.Get(R"(/rest/game/impl(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++configRequests_;
            lastPath_ = req.path;
            res.status = configStatus_;
            res.set_content(configBody_, "application/json");
        });
        server_.Get(R"(/icons/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++iconRequests_;
            // Slow answers show how many downloads the game keeps open at once.
            maxIconsAtOnce_ = std::max(maxIconsAtOnce_, ++iconsAtOnce_);
            lock.unlock();
            std::this_thread::sleep_for(iconDelay_);
            lock.lock();
            --iconsAtOnce_;
            auto found = icons_.find(req.matches[1]);
            if (found == icons_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());

        service_ = TovlaHTTPServiceX::create(&delegate_);
        ASSERT_TRUE(service_->useLocalConfigServer(baseUrl()));
    }

    void TearDown() override {
        auto* client = engine::HttpClient::getInstance();
        client->shutdown();
        client->setTimeoutForConnect(engine::HttpClient::kDefaultTimeoutSeconds);
        service_.reset();
        server_.stop();
        if (thread_.joinable()) thread_.join();
        // A write still queued would land in the writable directory while it
        // is removed, and keep it.
        TovlaHTTPServiceX::waitForIconSaves();
        engine::BackgroundWriter::getInstance()->waitForPending();
        engine::FileUtils::getInstance()->reset();
        EngineFixture::TearDown();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string iconUrl(const std::string& name) const { return baseUrl() + "/icons/" + name; }
    // A document that passes both sections, as the server sends it when all is well.
    std::string serverDocument() const {
        return doc::object(
            {doc::adSection("SERVER_AD"), doc::crossSection({doc::detail("ServerGame", 1, iconUrl("s"))})});
    }
    // Another whole document, as the cache holds it.
    std::string cacheDocument() const {
        return doc::object(
            {doc::adSection("CACHE_AD"), doc::crossSection({doc::detail("CacheGame", 1, iconUrl("c"))})});
    }

    // The host's network status, as the service will see it.
    void networkPresent() {
        service_->setNetworkStatusSourceForTesting([] { return TovlaReachabilityX::kNetworkPresent; });
    }

    void serve(int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        configStatus_ = status;
        configBody_ = body;
    }
    void serveIcon(const std::string& name, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        icons_[name] = bytes;
    }
    int configRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return configRequests_;
    }
    int iconRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return iconRequests_;
    }
    // The most icon requests the server was answering at one time.
    int maxIconsAtOnce() {
        std::lock_guard<std::mutex> lock(mutex_);
        return maxIconsAtOnce_;
    }
    std::string lastPath() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastPath_;
    }

    void writeCache(const std::string& text) const {
        engine::BackgroundWriter::getInstance()->waitForPending();
        writable_.write("ads.data", text);
    }
    std::string cache() const {
        engine::BackgroundWriter::getInstance()->waitForPending();
        return writable_.read("ads.data");
    }
    void writeSample(const std::string& text) const { resources_.write("SampleJson.txt", text); }
    // A temporary file of a write to `name` is left in the writable directory.
    bool temporaryLeft(const std::string& name) const {
        auto names = writable_.list();
        return std::any_of(names.begin(), names.end(),
                           [&name](const std::string& n) { return engine::isTemporaryFileName(n, name); });
    }

    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kMaxFrames && !done(); ++i) {
            frames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Sends the request signed out and runs frames until both sections arrived.
    bool request(const std::string& email = "", const std::string& token = "") {
        service_->makeGameImplementationCall("key-0001", email, token);
        return pumpUntil([this] { return delegate_.calls.size() >= 2; });
    }
    // Frames until every transfer (icon downloads included) has been answered
    // and the files they brought are written.
    bool settle() {
        bool answered = pumpUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; });
        TovlaHTTPServiceX::waitForIconSaves();
        engine::BackgroundWriter::getInstance()->waitForPending();
        return answered;
    }

    TempDir writable_;
    TempDir resources_;
    RecordingDelegate delegate_;
    engine::Ptr<TovlaHTTPServiceX> service_;

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int configStatus_ = 200;
    std::string configBody_;
    int configRequests_ = 0;
    std::string lastPath_;
    std::map<std::string, std::string> icons_;
    int iconRequests_ = 0;
    int iconsAtOnce_ = 0;
    int maxIconsAtOnce_ = 0;
    std::chrono::milliseconds iconDelay_{0};  // set before the server is asked
};

}  // namespace servicetest
