// The host bridge wrappers in a JVM that has none of the host classes: every
// wrapper is a no-op with its default result, leaves no Java exception behind
// and the VM goes on answering.

#include <gtest/gtest.h>

#include <string>

#include "AdColonyX.h"
#include "AdMobX.h"
#include "Airpush.h"
#include "AppNextX.h"
#include "ChartboostBridge.h"
#include "FacebookX.h"
#include "FlurryX.h"
#include "GameCenter.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HeyZapX.h"
#include "InMobiX.h"
#include "JvmHarness.h"
#include "LeadboltX.h"
#include "MobileCoreX.h"
#include "PlayHavenX.h"
#include "RateX.h"
#include "RevMobX.h"
#include "ScreenshotX.h"
#include "StartAppX.h"
#include "TapjoyX.h"
#include "TovlaAdServiceX.h"
#include "TovlaNotificationsX.h"
#include "TovlaReachabilityX.h"
#include "ViralX.h"
#include "VungleX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace {

// One row of the table that the test walks. The lambdas in the table capture nothing, which is
// what lets them convert to the plain function pointer kept here, so a row writes its arguments
// into its own body and cannot carry state from one call to the next.
struct Wrapper {
    // Only a label for failure messages. Nothing is looked up by it, so a name that differs from
    // the wrapper called beside it goes unnoticed by the compiler and by the test.
    const char* name;
    // True when the call gave its default result.
    bool (*callGivesDefault)();
};

// Turns a void function without arguments into the bool signature a row needs. F is a template
// argument rather than a parameter, so each use gives a separate function whose address fits
// callGivesDefault. A wrapper that takes arguments or returns a value does not fit and needs a
// lambda.
template <void (*F)()>
bool none() {
    // With no result to judge, the true below says only that the call returned. For such rows the
    // real checks are the ones the test makes afterwards: pending exception, log line and VM
    // answer.
    F();
    return true;
}

// Rows run in this order, twice each, in one process. A row whose wrapper returns a value compares
// it with the default: false for a bool, 0 for ReturnNetworkStatus, a single space for the two
// text getters. Void rows just return true. A new row must reach a class or method lookup that
// fails, since the test demands a "not found" line from every row; a wrapper that returns before
// its lookup would fail here.
const Wrapper kWrappers[] = {
    {"AdColonyX::initialize",
     [] {
         AdColonyX::initialize("app", "zone");
         return true;
     }},
    {"AdColonyX::playVideoAd",
     [] {
         AdColonyX::playVideoAd("zone");
         return true;
     }},
    {"AdMobX::AM_initInterstial",
     [] {
         AdMobX::AM_initInterstial("unit");
         return true;
     }},
    {"AdMobX::AM_presentInterstial", none<AdMobX::AM_presentInterstial>},
    {"AdMobX::AM_initBanner",
     [] {
         AdMobX::AM_initBanner("unit", 0);
         return true;
     }},
    {"AdMobX::AM_hideBanner", none<AdMobX::AM_hideBanner>},
    {"Airpush::startAirpushSmartAds", none<Airpush::startAirpushSmartAds>},
    {"Airpush::startAirpushAllAds", none<Airpush::startAirpushAllAds>},
    {"AppNextX::AN_initInterstial", none<AppNextX::AN_initInterstial>},
    {"AppNextX::AN_presentInterstial", none<AppNextX::AN_presentInterstial>},
    {"FlurryX::startSession",
     [] {
         FlurryX::startSession("key");
         return true;
     }},
    {"FlurryX::logEvent",
     [] {
         FlurryX::logEvent("event");
         return true;
     }},
    {"FlurryX::initializeAds", none<FlurryX::initializeAds>},
    {"FlurryX::fetchAdsForSpace",
     [] {
         FlurryX::fetchAdsForSpace("space");
         return true;
     }},
    {"FlurryX::displayAdsForSpace",
     [] {
         FlurryX::displayAdsForSpace("space");
         return true;
     }},
    {"FlurryX::removeAdsForSapce",
     [] {
         FlurryX::removeAdsForSapce("space");
         return true;
     }},
    {"HeyZapX::HZ_InitInterstitial",
     [] {
         HeyZapX::HZ_InitInterstitial("main_menu", 1);
         return true;
     }},
    {"HeyZapX::HZ_ShowInterstitial",
     [] {
         HeyZapX::HZ_ShowInterstitial("main_menu");
         return true;
     }},
    {"HeyZapX::HZ_InitIncentiveAd", none<HeyZapX::HZ_InitIncentiveAd>},
    {"HeyZapX::HZ_ShowIncentiveAd", none<HeyZapX::HZ_ShowIncentiveAd>},
    {"InMobiX::IM_initInterstitial",
     [] {
         // 4000000000 is above 2147483647, the largest signed 32-bit value, so the number passes
         // whole only where the parameter is wider than 32 bits.
         InMobiX::IM_initInterstitial("app", 4000000000L);
         return true;
     }},
    {"InMobiX::IM_showInterstitial", none<InMobiX::IM_showInterstitial>},
    {"InMobiX::IM_refreshInterstitial", none<InMobiX::IM_refreshInterstitial>},
    {"InMobiX::IM_initBanenr",
     [] {
         // A negative number, where the interstitial row above passes a large positive one.
         InMobiX::IM_initBanenr("app", -5L);
         return true;
     }},
    {"LeadboltX::startAds",
     [] {
         LeadboltX::startAds("1");
         return true;
     }},
    {"LeadboltX::hideBannerAds", none<LeadboltX::hideBannerAds>},
    {"LeadboltX::startNotificationAds",
     [] {
         LeadboltX::startNotificationAds("1");
         return true;
     }},
    {"LeadboltX::pauseNotificationAds",
     [] {
         LeadboltX::pauseNotificationAds("1");
         return true;
     }},
    {"LeadboltX::resumeNotificationAds",
     [] {
         LeadboltX::resumeNotificationAds("1");
         return true;
     }},
    {"LeadboltX::startAppWallAds",
     [] {
         LeadboltX::startAppWallAds("1");
         return true;
     }},
    {"MobileCoreX::MC_showStickeez", none<MobileCoreX::MC_showStickeez>},
    {"MobileCoreX::MC_presentInterstial", none<MobileCoreX::MC_presentInterstial>},
    {"PlayHavenX::PH_Initalize",
     [] {
         PlayHavenX::PH_Initalize("token", "secret", "main_menu");
         return true;
     }},
    {"PlayHavenX::PM_ShowInterstial",
     [] {
         PlayHavenX::PM_ShowInterstial("main_menu");
         return true;
     }},
    {"RevMobX::RM_initInterstial", none<RevMobX::RM_initInterstial>},
    {"RevMobX::RM_presentInterstial", none<RevMobX::RM_presentInterstial>},
    {"RevMobX::RM_appOfTheDay", none<RevMobX::RM_appOfTheDay>},
    {"StartAppX::SA_initInterstial", none<StartAppX::SA_initInterstial>},
    {"StartAppX::SA_presentInterstial", none<StartAppX::SA_presentInterstial>},
    {"TapjoyX::requestTapjoyConnect",
     [] {
         TapjoyX::requestTapjoyConnect("app", "secret");
         return true;
     }},
    {"VungleX::initialize",
     [] {
         VungleX::initialize("app");
         return true;
     }},
    {"VungleX::stop", none<VungleX::stop>},
    {"VungleX::playVideoAd", none<VungleX::playVideoAd>},
    {"VungleX::playIncentivizedVungleAd", none<VungleX::playIncentivizedVungleAd>},
    {"ChartboostBridge::setAppId",
     [] {
         // The shared object is fetched inside each lambda because a captured pointer would stop
         // the lambda from converting to a function pointer.
         ChartboostBridge::sharedChartboost()->setAppId("app");
         return true;
     }},
    {"ChartboostBridge::setAppSignature",
     [] {
         ChartboostBridge::sharedChartboost()->setAppSignature("sig");
         return true;
     }},
    {"ChartboostBridge::startSession",
     [] {
         ChartboostBridge::sharedChartboost()->startSession();
         return true;
     }},
    {"ChartboostBridge::cacheInterstitial",
     [] {
         ChartboostBridge::sharedChartboost()->cacheInterstitial("cb_rev_loop");
         return true;
     }},
    {"ChartboostBridge::showInterstitial",
     [] {
         ChartboostBridge::sharedChartboost()->showInterstitial("cb_rev_loop");
         return true;
     }},
    {"ChartboostBridge::cacheMoreApps",
     [] {
         ChartboostBridge::sharedChartboost()->cacheMoreApps();
         return true;
     }},
    {"ChartboostBridge::showMoreApps",
     [] {
         ChartboostBridge::sharedChartboost()->showMoreApps();
         return true;
     }},
    {"TovlaAdServiceX::NAS_isApplicationInstalled",
     [] { return !TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled("com.example.one"); }},
    {"TovlaAdServiceX::NAS_checkNetworkAvailability",
     [] { return !TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_checkNetworkAvailability(); }},
    {"GameCenter::login", none<GameCenter::login>},
    {"GameCenter::signIn", none<GameCenter::signIn>},
    {"GameCenter::signOut", none<GameCenter::signOut>},
    {"GameCenter::isSignedIn", [] { return !GameCenter::isSignedIn(); }},
    {"GameCenter::getUserEmailAddress", [] { return std::string(GameCenter::getUserEmailAddress()) == " "; }},
    {"GameCenter::getUserGPAuthToken", [] { return std::string(GameCenter::getUserGPAuthToken()) == " "; }},
    {"GameCenter::showAchievements", [] { return !GameCenter::showAchievements(); }},
    {"GameCenter::postAchievement",
     [] {
         GameCenter::postAchievement("ach", 1);
         return true;
     }},
    {"GameCenter::clearAllAchievements", none<GameCenter::clearAllAchievements>},
    {"GameCenter::showScores", [] { return !GameCenter::showScores(); }},
    {"GameCenter::postScore",
     [] {
         GameCenter::postScore("board", 1);
         return true;
     }},
    {"GameCenter::clearAllScores", none<GameCenter::clearAllScores>},
    {"GameCenter::isGameInstalled", [] { return !GameCenter::isGameInstalled("com.example.one"); }},
    {"GoogleAnalyticsX::GA_initServices",
     [] {
         GoogleAnalyticsX::GA_initServices("UA-00000000-01");
         return true;
     }},
    {"GoogleAnalyticsX::GA_sendScreenMeasurement",
     [] {
         GoogleAnalyticsX::GA_sendScreenMeasurement("Main");
         return true;
     }},
    {"GoogleAnalyticsX::GA_sendEvent",
     [] {
         GoogleAnalyticsX::GA_sendEvent("c", "a", "l");
         return true;
     }},
    {"FacebookX::FB_postWithLatestImage",
     [] {
         FacebookX::FB_postWithLatestImage("message");
         return true;
     }},
    {"RateX::rateApp",
     [] {
         RateX::rateApp("");
         return true;
     }},
    {"RateX::autoRateApp",
     [] {
         RateX::autoRateApp("");
         return true;
     }},
    {"ScreenshotX::saveScreenshotToGallery",
     [] {
         ScreenshotX::saveScreenshotToGallery("leg_spa", 1, 1);
         return true;
     }},
    {"TovlaNotificationsX::NN_setupLocalNotifications",
     [] {
         TovlaNotificationsX::NN_setupLocalNotifications("t", "m", 86460);
         return true;
     }},
    {"ViralX::viralShare",
     [] {
         ViralX::viralShare("a", "b", "c");
         return true;
     }},
    {"ViralX::viralNewsletter", none<ViralX::viralNewsletter>},
    {"TovlaReachabilityX::ReturnNetworkStatus", [] { return TovlaReachabilityX::ReturnNetworkStatus() == 0; }},
};

// Answered by the JDK itself, so it works in any VM that still works.
int vmAnswer() { return engine::jni::callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "42"); }

// Runs the whole table in one VM, so damage left by one wrapper would also show in the rows after
// it. Setup uses ASSERT, as nothing can be tested without a VM; the loop uses EXPECT, so one bad
// row does not hide the rest.
TEST(AbsentHostTest, EveryWrapperGivesItsDefaultAndTheNextCallStillWorks) {
    // With -Xcheck:jni the VM checks the JNI calls it gets and prints a warning for misuse that
    // might otherwise pass silently. The last check of the test searches for those warnings.
    ASSERT_NE(engine::test::JvmHarness::start(NO_HOST_CLASS_PATH, {"-Xcheck:jni"}), nullptr);
    // A JNIEnv belongs to one thread. The loop stays on this thread, so the pointer can be used
    // for all rows.
    JNIEnv* env = engine::getEnv();
    ASSERT_NE(env, nullptr);
    // Proves that the VM answers before any wrapper has run, so a wrong answer inside the loop
    // points to a wrapper and not to the start-up.
    ASSERT_EQ(vmAnswer(), 42);
    // Let isSignedIn try its lookup too.
    GameManager::sharedGameManager()->isSignInDisabled = false;
    // Drops what the VM printed while starting and during the first parseInt, so the search for
    // warnings at the end covers only the loop.
    engine::test::JvmHarness::clearOutput();

    for (const auto& w : kWrappers) {
        // All rows share the same lines of code, so without the trace a failure would not tell
        // which wrapper caused it.
        SCOPED_TRACE(w.name);
        // A new capture for each row: with one for the whole loop, the "not found" line of the
        // first row would satisfy all later ones.
        engine::LogCapture log;
        // For void rows this cannot be false; it fails only for rows that compare a returned
        // value.
        EXPECT_TRUE(w.callGivesDefault());
        // Comes before vmAnswer, because most JNI functions must not be called while an exception
        // is pending. ExceptionCheck is one of the few that may be.
        EXPECT_FALSE(env->ExceptionCheck());
        // Shows that the wrapper really tried its lookup. A wrapper that returned early would also
        // give its default and leave no exception, and only this line would tell the difference.
        EXPECT_TRUE(log.contains("not found")) << "the failed lookup was not logged";
        // Goes through the same engine::jni helpers to a class the JDK has. If the failed lookup
        // had upset the VM, parseInt of "42" would not come back as 42.
        EXPECT_EQ(vmAnswer(), 42);
        // The same wrapper again: a failed lookup is not remembered, nor does it break the next.
        EXPECT_TRUE(w.callGivesDefault());
    }
    // GameManager is shared by the whole process, so the flag would otherwise stay false for tests
    // that run later. The ASSERTs all stand before the line that clears it, so none of them can
    // leave the test with the flag still false.
    GameManager::sharedGameManager()->isSignInDisabled = true;
    // One search over the output of all rows, so a warning is not tied to a wrapper by the trace;
    // the printed output has to show where it came from.
    EXPECT_EQ(engine::test::JvmHarness::output().find("WARNING"), std::string::npos)
        << engine::test::JvmHarness::output();
}

}  // namespace
