// The game's library loaded by the host the way the launcher has it loaded:
// linked by this program, loaded again by the host (JNI_OnLoad runs once), the
// simulated networks answering the real ad service through the callbacks the
// library exports under their JNI names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "GameApplication.h"
#include "GameManager.h"
#include "HostHarness.h"
#include "TempDir.h"
#include "TovlaAdServiceX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"
#include "engine/scene/Director.h"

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

// --- the mediation on the game's clock ----------------------------------------------------

// The simulated networks answering the ad service as the launcher runs them:
// each frame the host delivers what is due by the game's time, then the
// frame runs the game's timers. The game goes away and back through its
// application object, as the host's pause and resume reach it.
class MediationClockTest : public HostGameTest {
protected:
    void SetUp() override {
        HostGameTest::SetUp();
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setOpenGLView(engine::GLView::create({768, 1024}));
        director->setAnimationInterval(1.0 / 60.0);
        director->setFixedStep(true);
    }
    void TearDown() override {
        if (engine::Director::getInstance()->isPaused()) app_.applicationWillEnterForeground();
        engine::Director::getInstance()->reset();
        HostGameTest::TearDown();
    }

    void start(const char* ads) {
        ASSERT_TRUE(hosttest::configure("", data_.path(), ads, true, ""));
        GameManager::sharedGameManager()->isHouseBannerOn = false;
        GameApplication::startAdService();
    }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }
    void play(double seconds) {
        auto* director = engine::Director::getInstance();
        long n = std::lround(seconds / director->getAnimationInterval());
        for (long i = 0; i < n; ++i) {
            hosttest::pump(now());
            hosttest::setGameTime(now());
            director->mainLoop();
        }
    }
    // Game times of the trace's calls of one host method.
    static std::vector<double> callTimes(const std::string& call) {
        std::vector<double> times;
        for (const auto& e : hosttest::trace())
            if (!e.callback && e.cls + "." + e.method == call) times.push_back(e.t);
        return times;
    }
    static int count(const Strings& lines, const std::string& part) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }
    static TovlaAdServiceX& ads() { return *TovlaAdServiceX::sharedTovlaAdServiceX(); }
    static bool houseBannerOn() { return GameManager::sharedGameManager()->isHouseBannerOn; }

    GameApplication app_;
};

constexpr const char* kAdMobBanner = "AdsHandler.adMobInitializeBanner";

// Each frame is a sixtieth of a second: a time in the trace is within two frames of the one planned.
void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.04) << "request " << i;
}

TEST_F(MediationClockTest, TheBannerAsksAgainWithGrowingGapsUntilALoadAndTimesOutANetworkThatNeverAnswers) {
    const struct {
        const char* ads;
        double seconds;
        std::vector<double> adMobRequests;  // game times
        bool houseBanner;
        const char* network;
        const char* state;
        int timeOuts;
        const char* order;
    } cases[] = {
        // Failure at 0.5, then 2, 4, 8, 16, 32 and 64 s after each failed round, and 64 again.
        {"nofill", 200, {0, 2.5, 7, 15.5, 32, 64.5, 129, 193.5}, true, "house", "waiting", 0, "RARARARARARARARA"},
        {"fill", 200, {0}, false, "AdMob", "shown", 0, "RA"},
        // No answer: each request times out after 15 s, and the waits grow the same way.
        {"none", 100, {0, 17, 36, 59, 90}, true, "house", "loading", 4, "RRRRR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        engine::Director::getInstance()->reset();
        hosttest::clearTrace();
        engine::LogCapture log;
        start(c.ads);
        play(c.seconds);
        expectTimes(callTimes(kAdMobBanner), c.adMobRequests);
        EXPECT_EQ(houseBannerOn(), c.houseBanner);
        TovlaAdServiceX::MediationState state = ads().describeState();
        EXPECT_EQ(state.banner.network, c.network);
        EXPECT_EQ(state.banner.state, c.state);
        EXPECT_EQ(count(log.lines(), "Ad Type: Banner | Method: Timed Out"), c.timeOuts);
        // The retries keep the waterfall's place: house ads right after AdMob.
        EXPECT_EQ(ads().getBannerPosition(), c.houseBanner ? 1 : 0);
        // One request out at a time: R a request, A an answer, in trace order.
        std::string order;
        for (const auto& e : hosttest::trace()) {
            if (!e.callback && e.cls + "." + e.method == kAdMobBanner) order += 'R';
            if (e.callback && e.method.starts_with("banner")) order += 'A';
        }
        EXPECT_EQ(order, c.order);
    }
}

// Networks that never answer, then answer after their time-out: a late
// failure changes nothing but a log line, a late load is taken as any load.
TEST_F(MediationClockTest, AnAnswerAfterTheTimeOutIsLateAFailureIgnoredAndALoadTaken) {
    const struct {
        const char* name;
        const char* callback;
        const char* args;
        const char* logged;
        std::function<void()> check;
    } cases[] = {
        {"banner failure", "bannerFailedToLoad", "8",
         "Tovla Ad Services | Ad Type: Banner | Method: Late Failure Ignored | Network: AdMob",
         [] {
             EXPECT_TRUE(houseBannerOn());
             EXPECT_EQ(ads().describeState().banner.failures, 1);
             EXPECT_EQ(ads().getBannerPosition(), 1);
         }},
        {"banner load", "bannerLoaded", "8", "Tovla Ad Services | Ad Type: Banner | Method: Show | Network: AdMob",
         [] {
             EXPECT_FALSE(houseBannerOn());
             EXPECT_EQ(ads().getBannerPosition(), 0);
             EXPECT_EQ(ads().describeState().banner.nextTryInSeconds, std::nullopt);
         }},
        {"interstitial failure", "interstitialFailedToLoad", "6 game_start",
         "Tovla Ad Services | Ad Type: Interstistial | Method: Late Failure Ignored | Network: Chartboost | "
         "Placement: game_start",
         [] { EXPECT_EQ(ads().getFailurePosition("game_start"), 1); }},
        {"interstitial load", "interstitialReady", "6 game_start",
         "Tovla Ad Services | Ad Type: Interstistial | Method: Ready | Network: Chartboost | Placement: game_start",
         [] {
             hosttest::clearTrace();
             ads().NAS_ShowInterstitial("game_start");
             EXPECT_EQ(callTimes("Chartboost.showInterstitial").size(), 1u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        engine::LogCapture log;
        start("none");
        play(15.1);
        EXPECT_TRUE(log.contains("Ad Type: Banner | Method: Timed Out | Network: AdMob"));
        EXPECT_TRUE(
            log.contains("Ad Type: Interstistial | Method: Timed Out | Network: Chartboost | Placement: game_start"));
        // The time-out counted as the network's failure.
        EXPECT_TRUE(houseBannerOn());
        EXPECT_EQ(ads().getFailurePosition("game_start"), 1);

        log.clear();
        EXPECT_TRUE(deliver(c.callback, c.args));
        EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines());
        c.check();
    }
}

TEST_F(MediationClockTest, NoRetryRunsInTheBackgroundAndTheWaitGoesOnAfterTheReturn) {
    start("nofill");
    play(1.5);  // failed at 0.5: the retry is due at 2.5
    ASSERT_TRUE(houseBannerOn());
    ASSERT_NEAR(ads().describeState().banner.nextTryInSeconds.value_or(-1), 1, 0.04);
    hosttest::clearTrace();
    app_.applicationDidEnterBackground();
    play(30);
    EXPECT_TRUE(callTimes(kAdMobBanner).empty());
    app_.applicationWillEnterForeground();
    play(0.9);
    EXPECT_TRUE(callTimes(kAdMobBanner).empty());
    play(0.2);
    EXPECT_EQ(callTimes(kAdMobBanner).size(), 1u);
    // Its answer comes half a second of game time later; meanwhile it is the one request out.
    EXPECT_EQ(ads().describeState().banner.state, "loading");
    play(0.6);
    EXPECT_EQ(ads().describeState().banner.state, "waiting");
    EXPECT_EQ(ads().describeState().banner.failures, 2);
}

// The host reports no close: the first return after a show is its close, a
// show the game never left for within 15 s failed; either way the placement
// loads again, and shows again once that load is ready.
TEST_F(MediationClockTest, AfterEveryShowThePlacementIsCachedAgain) {
    const struct {
        const char* name;
        bool gameGoesAway;
        double waited;
        const char* logged;
    } cases[] = {
        {"closed", true, 0, "Method: Closed | Network: Chartboost | Placement: game_start"},
        {"never shown", false, 15.1, "Method: Show Failed | Network: Chartboost | Placement: game_start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance()->reset();
        start("fill");
        play(0.6);
        for (int show = 1; show <= 3; ++show) {
            SCOPED_TRACE(show);
            hosttest::clearTrace();
            engine::LogCapture log;
            ads().NAS_ShowInterstitial("game_start");
            ASSERT_EQ(callTimes("Chartboost.showInterstitial").size(), 1u);
            EXPECT_EQ(ads().describeState().interstitials.at("game_start").shows, show);
            EXPECT_FALSE(ads().describeState().interstitials.at("game_start").ready);
            if (c.gameGoesAway) {
                app_.applicationDidEnterBackground();
                play(20);  // as long as the child looks at the ad
                EXPECT_TRUE(callTimes("Chartboost.cacheInterstitial").empty());
                engine::jni::callStaticVoid(kRuntime, "closeInterstitial", "()V");
                app_.applicationWillEnterForeground();
            } else {
                play(14.9);
                EXPECT_TRUE(callTimes("Chartboost.cacheInterstitial").empty());
                play(0.2);
            }
            EXPECT_TRUE(log.contains(c.logged));
            // The placement's init, as at launch.
            EXPECT_EQ(calls(), (Strings{"Chartboost.showInterstitial", "AdsHandler.GASendEvent",
                                        "AdsHandler.GASendEvent", "Chartboost.setAppId", "Chartboost.setAppSignature",
                                        "Chartboost.startSession", "Chartboost.cacheInterstitial"}));
            play(0.6);
            EXPECT_TRUE(ads().describeState().interstitials.at("game_start").ready);
        }
        // game_end was never shown: it is cached once, from the launch.
        EXPECT_EQ(ads().describeState().interstitials.at("game_end").shows, 0);
        EXPECT_TRUE(ads().describeState().interstitials.at("game_end").ready);
    }
}

}  // namespace
