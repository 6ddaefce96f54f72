#pragma once
// The game-implementation service on scratch directories, with a delegate that
// records the order of its calls, and a stand-in transport: the configuration
// request is answered with the document under test, every icon request with a
// small PNG. Nothing reaches the network.

#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaReachabilityX.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"

namespace fuzz {

// The cache every input starts from: both sections valid, so any fall-back
// delivers both.
inline const char* const kCachedDocument = R"({
  "crossPromoMode": false,
  "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
    {"adNetworkName": "CHARTBOOST", "adTypeTag": "Interstitial", "priority": 1}]}],
  "crossPromo": {"crossPromoDetails": [{"priority": 1, "gameImpl": {
    "gameImplementationName": "Cached Game", "icon": "http://127.0.0.1:9/cached.png",
    "link": "market://details?id=com.example.cached", "gameImplementationKey": "k",
    "packageName": "com.example.cached"}}]}
})";

// "a" for each ad answer, "c" for each cross-promotion answer, in call order.
class OrderDelegate : public TovlaServiceDelegate {
public:
    void onCrossPromoResponse(const CrossPromoList* array, bool) override {
        FUZZ_CHECK(array != nullptr);
        for (const auto& entry : *array) FUZZ_CHECK(entry != nullptr);
        order += 'c';
    }
    void onAdMediationResponse(AdPlacementDictionary* dictionary) override {
        if (dictionary)
            for (const auto& [tag, networks] : dictionary->placements)
                for (const auto& n : networks) FUZZ_CHECK(n != nullptr);
        order += 'a';
    }
    std::string order;
};

class ServiceHarness {
public:
    ServiceHarness() : data_(scratchSubdir("data")), resources_(scratchSubdir("resources")) {
        silenceLog();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({resources_});
        files->setWritablePath(data_);
        writeFile(resources_ + "SampleJson.txt", kCachedDocument);
        icon_ = makeIcon();
        engine::HttpClient::getInstance()->setTransportForTesting([this](const engine::HttpRequest& request) {
            if (request.getTag() == "gameImplementationAPI") return engine::HttpOutcome{true, 200, document_, ""};
            return engine::HttpOutcome{true, 200, icon_, ""};
        });
    }

    // A fresh service and delegate over a writable directory that holds only the cache.
    void begin(std::string document = {}) {
        emptyDir(data_);
        writeFile(cachePath(), kCachedDocument);
        document_ = std::move(document);
        delegate_ = OrderDelegate();
        service_ = TovlaHTTPServiceX::create(&delegate_);
        service_->setNetworkStatusSourceForTesting([] { return TovlaReachabilityX::kNetworkPresent; });
    }
    // Delivers what is due (the response, then the icon downloads it started), waits for
    // the files to be written and lets go of it all.
    void finish() {
        auto& scheduler = engine::Director::getInstance()->getScheduler();
        for (int round = 0; round < 3 && engine::HttpClient::getInstance()->getPendingCount() > 0; ++round)
            scheduler.runMainThreadQueue();
        FUZZ_CHECK(engine::HttpClient::getInstance()->getPendingCount() == 0);
        // The cache and the icons are written behind the frame loop.
        engine::BackgroundWriter::getInstance()->waitForPending();
        service_.reset();
        endFrame();
    }

    TovlaHTTPServiceX& service() { return *service_; }
    const std::string& order() const { return delegate_.order; }
    std::string cachePath() const { return data_ + "ads.data"; }

private:
    static std::string makeIcon() {
        engine::Pixels s(2, 2);
        FUZZ_CHECK(!s.empty());
        std::ranges::fill(s.words(), 0xFF3366CCu);
        std::string path = scratchSubdir("icon") + "icon.png";
        FUZZ_CHECK(engine::Image::savePng(s, path, false));
        return readFile(path);
    }

    std::string data_;
    std::string resources_;
    std::string icon_;
    std::string document_;
    OrderDelegate delegate_;
    engine::Ptr<TovlaHTTPServiceX> service_;
};

}  // namespace fuzz
