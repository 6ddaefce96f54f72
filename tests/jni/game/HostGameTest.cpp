// The game's library loaded by the host the way the launcher has it loaded:
// linked by this program, loaded again by the host (JNI_OnLoad runs once), the
// simulated networks answering the real ad service through the callbacks the
// library exports under their JNI names.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameApplication.h"
#include "GameManager.h"
#include "HostHarness.h"
#include "TempDir.h"
#include "TovlaAdServiceX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

using Strings = std::vector<std::string>;

namespace {

constexpr const char* kRuntime = "com/velloria/host/HostRuntime";

bool deliver(const char* name, const char* args) {
    return engine::jni::callStaticBoolean(kRuntime, "deliverCallback", "(Ljava/lang/String;Ljava/lang/String;)Z", name,
                                          args);
}

// The trace's calls (not callbacks) as "Class.method".
Strings calls() {
    Strings out;
    for (const auto& e : hosttest::trace())
        if (!e.callback) out.push_back(e.cls + "." + e.method);
    return out;
}

// The trace's callbacks as "method args".
Strings callbacks() {
    Strings out;
    for (const auto& e : hosttest::trace())
        if (e.callback) out.push_back(e.method + " " + e.args);
    return out;
}

class HostGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(hosttest::start());
        ASSERT_TRUE(engine::jni::callStaticBoolean(kRuntime, "loadGameLibrary", "(Ljava/lang/String;)Z",
                                                   VELLORIA_GAME_LIBRARY));
    }

    void SetUp() override { hosttest::clearJvmOutput(); }

    void TearDown() override {
        EXPECT_FALSE(engine::getEnv()->ExceptionCheck());
        EXPECT_EQ(hosttest::jvmOutput().find("WARNING"), std::string::npos) << hosttest::jvmOutput();
    }

    TempDir data_;
};

TEST_F(HostGameTest, FilledNetworksLetTheGameShowItsStartInterstitial) {
    ASSERT_TRUE(hosttest::configure("", data_.path(), "fill", true, ""));
    engine::LogCapture log;
    GameApplication::startAdService();
    EXPECT_EQ(calls(), (Strings{"AdsHandler.GASendEvent", "AdsHandler.adMobInitializeBanner", "AdsHandler.GASendEvent",
                                "Chartboost.setAppId", "Chartboost.setAppSignature", "Chartboost.startSession",
                                "Chartboost.cacheInterstitial", "AdsHandler.GASendEvent", "Chartboost.setAppId",
                                "Chartboost.setAppSignature", "Chartboost.startSession", "Chartboost.cacheInterstitial",
                                "Chartboost.cacheMoreApps"}));

    hosttest::pump(0.5);
    EXPECT_EQ(callbacks(), (Strings{"bannerLoaded [8]", R"(interstitialReady [6,"game_start"])",
                                    R"(interstitialReady [6,"game_end"])"}));
    EXPECT_TRUE(log.contains("Method: Ready | Network: Chartboost | Placement: game_start"));
    EXPECT_FALSE(GameManager::sharedGameManager()->isHouseBannerOn);

    hosttest::clearTrace();
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_ShowInterstitial("game_start");
    auto shows = calls();
    EXPECT_EQ(std::count(shows.begin(), shows.end(), "Chartboost.showInterstitial"), 1);
    EXPECT_TRUE(engine::jni::callStaticBoolean(kRuntime, "isInterstitialShowing", "()Z"));

    // One ready report, one show.
    hosttest::clearTrace();
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_ShowInterstitial("game_start");
    EXPECT_TRUE(calls().empty());
}

TEST_F(HostGameTest, UnfilledNetworksSendTheBannerToHouseAds) {
    ASSERT_TRUE(hosttest::configure("", data_.path(), "nofill", true, ""));
    engine::LogCapture log;
    GameApplication::startAdService();
    hosttest::pump(0.5);
    EXPECT_EQ(callbacks(), (Strings{"bannerFailedToLoad [8]", R"(interstitialFailedToLoad [6,"game_start"])",
                                    R"(interstitialFailedToLoad [6,"game_end"])"}));
    EXPECT_TRUE(GameManager::sharedGameManager()->isHouseBannerOn);
    EXPECT_TRUE(log.contains("Method: Failed to Load | Network: Chartboost | Placement: game_end"));

    hosttest::clearTrace();
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_ShowInterstitial("game_start");
    EXPECT_TRUE(calls().empty());
}

struct GameCallback {
    const char* name;
    const char* args;
    const char* logged;
};

TEST_F(HostGameTest, ScriptCallbacksReachTheGameThroughItsExportedNames) {
    ASSERT_TRUE(hosttest::configure("", data_.path(), "none", true, ""));
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_Initialize();
    const GameCallback cases[] = {
        {"rewardUser", "", "Reward Called!"},
        {"signInStatus", "2", "GPS>> status suspended"},
        {"checkApplicationInstalled", "1", "isAppInstalled TRUE!"},
        {"interstitialReady", "6 game_mid", "Method: Ready | Network: Chartboost | Placement: game_mid"},
        {"showNativeMessageBox", "Hello The message", "The message"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_TRUE(deliver(c.name, c.args));
        EXPECT_TRUE(log.contains(c.logged));
    }
    // Read and ignored, on whichever thread it comes.
    EXPECT_TRUE(deliver("cloudDataReceived", "3 {\"slot\": 1}"));
}

// The host calls its native methods with a null string where it has no text:
// the game tells that from an empty one.
TEST_F(HostGameTest, NullTextsFromTheHostAreNeverTakenForEmptyOnes) {
    ASSERT_TRUE(hosttest::configure("", data_.path(), "none", true, ""));
    auto* service = TovlaAdServiceX::sharedTovlaAdServiceX();
    service->NAS_Initialize();
    constexpr const char* kAdsHandler = "com/tovlasoft/AdNetworks/AdsHandler";
    constexpr const char* kPlacementCall = "(ILjava/lang/String;)V";
    const char* none = nullptr;
    const struct {
        const char* name;
        std::function<void()> deliver;
        Strings logged;
    } cases[] = {
        {"message box, both null",
         [&] {
             engine::jni::callStaticVoid(kAdsHandler, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V",
                                         none, none);
         },
         {}},
        {"message box, null title",
         [&] {
             engine::jni::callStaticVoid(kAdsHandler, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V",
                                         none, "Message");
         },
         {}},
        {"message box, both empty",
         [&] {
             engine::jni::callStaticVoid(kAdsHandler, "showNativeMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V",
                                         "", "");
         },
         {"MessageBox: [] "}},
        {"ready, null placement",
         [&] { engine::jni::callStaticVoid(kAdsHandler, "interstitialReady", kPlacementCall, 6, none); },
         {"host callback interstitialReady: no placement, ignored"}},
        {"ready, empty placement",
         [&] { engine::jni::callStaticVoid(kAdsHandler, "interstitialReady", kPlacementCall, 6, ""); },
         {"Tovla Ad Services | Ad Type: Interstistial | Method: Ready | Network: Chartboost | Placement: "}},
        {"failed, null placement",
         [&] { engine::jni::callStaticVoid(kAdsHandler, "interstitialFailedToLoad", kPlacementCall, 6, none); },
         {"host callback interstitialFailedToLoad: no placement, ignored"}},
        {"cloud data, null",
         [&] {
             engine::jni::callStaticVoid("com/android/googleplayservices/GameCenter", "cloudDataReceived",
                                         kPlacementCall, 3, none);
         },
         {"host callback cloudDataReceived: no data, ignored"}},
        {"cloud data, empty",
         [&] {
             engine::jni::callStaticVoid("com/android/googleplayservices/GameCenter", "cloudDataReceived",
                                         kPlacementCall, 3, "");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.deliver();
        EXPECT_EQ(log.lines(), c.logged);
    }
    // Only the empty placement was taken for one.
    ASSERT_NE(service->getReadyList(""), nullptr);
    EXPECT_EQ(service->getReadyList("")->size(), 1u);
}

}  // namespace
