// Every host bridge wrapper of the game against the desktop host classes in a
// real JVM: the host method, its signature and exactly the arguments that
// cross, read back from the host trace; and the answers the game relies on.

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
#include "HostFixture.h"
#include "InMobiX.h"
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

using hosttest::canonicalJson;

namespace {

// The JNI descriptor of a method that takes one String and returns nothing, shared by the rows
// with a single text argument. The test compares it as plain text with the signature in the trace,
// so a method with another parameter list or return type needs its own spelling:
// isApplicationInstalled also takes one String but answers a boolean, and its row says
// "(Ljava/lang/String;)Z".
constexpr const char* kText = "(Ljava/lang/String;)V";
// The two InMobi rows that pass this constant repeat its text inside their expected JSON, because
// a raw string literal cannot pick up a constant. A change here has to be made in both literals
// too.
constexpr const char* kInMobiApp = "0123456789abcdef0123456789abcdef";

// One row of the table below: how to call a wrapper and what the host must have recorded
// afterwards. The members are plain pointers to literals and functions, so a row owns nothing and
// stays valid for the whole run.
struct BridgeCall {
    // Only labels a failure. Nothing compares it with what the lambda calls, so a copied row needs
    // this changed by hand.
    const char* wrapper;
    // A plain function pointer: only a lambda without captures converts to it, so a row's
    // arguments are written inside its lambda or come from file-level constants.
    void (*call)();
    // The short name the trace uses, not the slashed path JNI looks classes up by.
    // ChartboostBridge is recorded as "Chartboost".
    const char* cls;
    const char* method;
    const char* signature;
    // An array with the host's arguments in order, "[]" when it takes none. These are the
    // arguments that reach the host, which can be fewer than the wrapper was given.
    const char* args;  // JSON
};

// Several rows pin down arguments that stop at the wrapper: AdColonyX::initialize sends the app
// but not the zone, AM_initBanner drops its 7, PH_Initalize sends only the first of three texts,
// and saveScreenshotToGallery sends the name without 768 and 1024. Host names are compared letter
// for letter, so spellings such as "adMobInitializeInterstaial" must stay as the host has them.
// The slot 4000000000 is above the 32-bit limit of 2147483647: cut to an int it would arrive as
// -294967296 and fail its row.
const BridgeCall kBridgeCalls[] = {
    {"AdColonyX::initialize", [] { AdColonyX::initialize("app0123456789ab", "vz-zone"); }, "AdsHandler",
     "adcolonyInitialize", kText, R"(["app0123456789ab"])"},
    {"AdColonyX::playVideoAd", [] { AdColonyX::playVideoAd("vz-zone"); }, "AdsHandler", "adcolonyPlayVideo", kText,
     R"(["vz-zone"])"},
    {"AdMobX::AM_initInterstial", [] { AdMobX::AM_initInterstial("unit-interstitial"); }, "AdsHandler",
     "adMobInitializeInterstaial", kText, R"(["unit-interstitial"])"},
    {"AdMobX::AM_presentInterstial", [] { AdMobX::AM_presentInterstial(); }, "AdsHandler", "adMobPresentInterstaial",
     "()V", "[]"},
    {"AdMobX::AM_initBanner", [] { AdMobX::AM_initBanner("0123456789abcde", 7); }, "AdsHandler",
     "adMobInitializeBanner", kText, R"(["0123456789abcde"])"},
    {"AdMobX::AM_hideBanner", [] { AdMobX::AM_hideBanner(); }, "AdsHandler", "adMobHideBanner", "()V", "[]"},
    {"Airpush::startAirpushSmartAds", [] { Airpush::startAirpushSmartAds(); }, "AdsHandler", "startAirPushSmartAds",
     "()V", "[]"},
    {"Airpush::startAirpushAllAds", [] { Airpush::startAirpushAllAds(); }, "AdsHandler", "startAirPushAllAds", "()V",
     "[]"},
    {"AppNextX::AN_initInterstial", [] { AppNextX::AN_initInterstial(); }, "AdsHandler", "initAppNextInterstitial",
     "()V", "[]"},
    {"AppNextX::AN_presentInterstial", [] { AppNextX::AN_presentInterstial(); }, "AdsHandler",
     "showAppNextInterstitial", "()V", "[]"},
    {"FlurryX::startSession", [] { FlurryX::startSession("flurry-key"); }, "AdsHandler", "flurryStartSession", kText,
     R"(["flurry-key"])"},
    {"FlurryX::logEvent", [] { FlurryX::logEvent("level_done"); }, "AdsHandler", "flurryLogEvent", kText,
     R"(["level_done"])"},
    {"FlurryX::initializeAds", [] { FlurryX::initializeAds(); }, "AdsHandler", "flurryAdsInitializeAds", "()V", "[]"},
    {"FlurryX::fetchAdsForSpace", [] { FlurryX::fetchAdsForSpace("VIDEO_AD_SPACE"); }, "AdsHandler",
     "flurryAdsFetchAdsForSpace", kText, R"(["VIDEO_AD_SPACE"])"},
    {"FlurryX::displayAdsForSpace", [] { FlurryX::displayAdsForSpace("VIDEO_AD_SPACE"); }, "AdsHandler",
     "flurryAdsDisplayAdsForSpace", kText, R"(["VIDEO_AD_SPACE"])"},
    {"FlurryX::removeAdsForSapce", [] { FlurryX::removeAdsForSapce("VIDEO_AD_SPACE"); }, "AdsHandler",
     "flurryAdsForSpaceJNI", kText, R"(["VIDEO_AD_SPACE"])"},
    {"HeyZapX::HZ_InitInterstitial", [] { HeyZapX::HZ_InitInterstitial("main_menu", 123456789); }, "AdsHandler",
     "initHZInterstitial", "(Ljava/lang/String;I)V", R"(["main_menu", 123456789])"},
    {"HeyZapX::HZ_ShowInterstitial", [] { HeyZapX::HZ_ShowInterstitial("main_menu"); }, "AdsHandler",
     "showHZInterstitial", kText, R"(["main_menu"])"},
    {"HeyZapX::HZ_InitIncentiveAd", [] { HeyZapX::HZ_InitIncentiveAd(); }, "AdsHandler", "initHZIncentivizedAd", "()V",
     "[]"},
    {"HeyZapX::HZ_ShowIncentiveAd", [] { HeyZapX::HZ_ShowIncentiveAd(); }, "AdsHandler", "showHZIncentivizedAd", "()V",
     "[]"},
    // The slots are native longs, 64 bits here: the high half and the sign must arrive.
    {"InMobiX::IM_initInterstitial", [] { InMobiX::IM_initInterstitial(kInMobiApp, 4000000000L); }, "AdsHandler",
     "IM_InitInterstitial", "(Ljava/lang/String;J)V", R"(["0123456789abcdef0123456789abcdef", 4000000000])"},
    {"InMobiX::IM_showInterstitial", [] { InMobiX::IM_showInterstitial(); }, "AdsHandler", "IM_ShowInterstitial", "()V",
     "[]"},
    {"InMobiX::IM_refreshInterstitial", [] { InMobiX::IM_refreshInterstitial(); }, "AdsHandler",
     "IM_RefreshInterstitial", "()V", "[]"},
    {"InMobiX::IM_initBanenr", [] { InMobiX::IM_initBanenr(kInMobiApp, -5L); }, "AdsHandler", "IM_InitBanner",
     "(Ljava/lang/String;J)V", R"(["0123456789abcdef0123456789abcdef", -5])"},
    {"LeadboltX::startAds", [] { LeadboltX::startAds("123456789"); }, "AdsHandler", "startLeadBoltServices", kText,
     R"(["123456789"])"},
    {"LeadboltX::hideBannerAds", [] { LeadboltX::hideBannerAds(); }, "AdsHandler", "hideLeadBoltBannerAd", "()V", "[]"},
    {"LeadboltX::startNotificationAds", [] { LeadboltX::startNotificationAds("234567891"); }, "AdsHandler",
     "startLeadBoltPushServices", kText, R"(["234567891"])"},
    {"LeadboltX::pauseNotificationAds", [] { LeadboltX::pauseNotificationAds("234567891"); }, "AdsHandler",
     "pauseLeadBoltPushServices", kText, R"(["234567891"])"},
    {"LeadboltX::resumeNotificationAds", [] { LeadboltX::resumeNotificationAds("234567891"); }, "AdsHandler",
     "resumeLeadBoltPushServices", kText, R"(["234567891"])"},
    {"LeadboltX::startAppWallAds", [] { LeadboltX::startAppWallAds("345678912"); }, "AdsHandler",
     "startLeadBoltAppWallServices", kText, R"(["345678912"])"},
    {"MobileCoreX::MC_showStickeez", [] { MobileCoreX::MC_showStickeez(); }, "AdsHandler", "showMobileCoreStickeez",
     "()V", "[]"},
    {"MobileCoreX::MC_presentInterstial", [] { MobileCoreX::MC_presentInterstial(); }, "AdsHandler",
     "showMobileCoreInterstitial", "()V", "[]"},
    {"PlayHavenX::PH_Initalize", [] { PlayHavenX::PH_Initalize("token-ph", "secret-ph", "main_menu"); }, "AdsHandler",
     "initializePHInterstial", kText, R"(["token-ph"])"},
    {"PlayHavenX::PM_ShowInterstial", [] { PlayHavenX::PM_ShowInterstial("main_menu"); }, "AdsHandler",
     "showPMInterstial", kText, R"(["main_menu"])"},
    {"RevMobX::RM_initInterstial", [] { RevMobX::RM_initInterstial(); }, "AdsHandler", "initRevMobInterstitial", "()V",
     "[]"},
    {"RevMobX::RM_presentInterstial", [] { RevMobX::RM_presentInterstial(); }, "AdsHandler", "showRevMobInterstitial",
     "()V", "[]"},
    {"RevMobX::RM_appOfTheDay", [] { RevMobX::RM_appOfTheDay(); }, "AdsHandler", "showAppOfTheDay", "()V", "[]"},
    {"StartAppX::SA_initInterstial", [] { StartAppX::SA_initInterstial(); }, "AdsHandler", "initStartAppInterstitial",
     "()V", "[]"},
    {"StartAppX::SA_presentInterstial", [] { StartAppX::SA_presentInterstial(); }, "AdsHandler",
     "showStartAppInterstitial", "()V", "[]"},
    {"TapjoyX::requestTapjoyConnect", [] { TapjoyX::requestTapjoyConnect("tj-app", "tj-secret"); }, "VelloriaActivity",
     "requestTapjoy", "(Ljava/lang/String;Ljava/lang/String;)V", R"(["tj-app", "tj-secret"])"},
    {"VungleX::initialize", [] { VungleX::initialize("vungle0123456789"); }, "AdsHandler", "initializeVungle", kText,
     R"(["vungle0123456789"])"},
    {"VungleX::stop", [] { VungleX::stop(); }, "AdsHandler", "stopVungleAd", "()V", "[]"},
    {"VungleX::playVideoAd", [] { VungleX::playVideoAd(); }, "AdsHandler", "playVungleAd", "()V", "[]"},
    {"VungleX::playIncentivizedVungleAd", [] { VungleX::playIncentivizedVungleAd(); }, "AdsHandler",
     "playIncentivizedVungleAd", "()V", "[]"},

    {"ChartboostBridge::setAppId", [] { ChartboostBridge::sharedChartboost()->setAppId("0123456789abcdef01234567"); },
     "Chartboost", "setAppId", kText, R"(["0123456789abcdef01234567"])"},
    {"ChartboostBridge::setAppSignature", [] { ChartboostBridge::sharedChartboost()->setAppSignature("sig-40"); },
     "Chartboost", "setAppSignature", kText, R"(["sig-40"])"},
    {"ChartboostBridge::startSession", [] { ChartboostBridge::sharedChartboost()->startSession(); }, "Chartboost",
     "startSession", "()V", "[]"},
    {"ChartboostBridge::cacheInterstitial",
     [] { ChartboostBridge::sharedChartboost()->cacheInterstitial("cb_rev_loop"); }, "Chartboost", "cacheInterstitial",
     kText, R"(["cb_rev_loop"])"},
    {"ChartboostBridge::showInterstitial",
     [] { ChartboostBridge::sharedChartboost()->showInterstitial("cb_rev_loop"); }, "Chartboost", "showInterstitial",
     kText, R"(["cb_rev_loop"])"},
    {"ChartboostBridge::cacheMoreApps", [] { ChartboostBridge::sharedChartboost()->cacheMoreApps(); }, "Chartboost",
     "cacheMoreApps", "()V", "[]"},
    {"ChartboostBridge::showMoreApps", [] { ChartboostBridge::sharedChartboost()->showMoreApps(); }, "Chartboost",
     "showMoreApps", "()V", "[]"},
    {"TovlaAdServiceX::NAS_isApplicationInstalled",
     [] { TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled("com.example.other"); }, "AdsHandler",
     "isApplicationInstalled", "(Ljava/lang/String;)Z", R"(["com.example.other"])"},

    {"GameCenter::login", [] { GameCenter::login(); }, "GameCenter", "login", "()V", "[]"},
    {"GameCenter::signIn", [] { GameCenter::signIn(); }, "GameCenter", "signIn", "()V", "[]"},
    {"GameCenter::signOut", [] { GameCenter::signOut(); }, "GameCenter", "signOut", "()V", "[]"},
    {"GameCenter::getUserEmailAddress", [] { GameCenter::getUserEmailAddress(); }, "GameCenter", "getUserEmailAddress",
     "()Ljava/lang/String;", "[]"},
    {"GameCenter::getUserGPAuthToken", [] { GameCenter::getUserGPAuthToken(); }, "GameCenter", "getUserGPAuthToken",
     "()Ljava/lang/String;", "[]"},
    {"GameCenter::showAchievements", [] { GameCenter::showAchievements(); }, "GameCenter", "showAchievements", "()Z",
     "[]"},
    {"GameCenter::postAchievement", [] { GameCenter::postAchievement("ach_first_shoe", 3); }, "GameCenter",
     "postAchievement", "(Ljava/lang/String;I)V", R"(["ach_first_shoe", 3])"},
    {"GameCenter::clearAllAchievements", [] { GameCenter::clearAllAchievements(); }, "GameCenter",
     "clearAllAchievements", "()V", "[]"},
    {"GameCenter::showScores", [] { GameCenter::showScores(); }, "GameCenter", "showScores", "()Z", "[]"},
    {"GameCenter::postScore", [] { GameCenter::postScore("board_spa", -20); }, "GameCenter", "postScore",
     "(Ljava/lang/String;I)V", R"(["board_spa", -20])"},
    {"GameCenter::clearAllScores", [] { GameCenter::clearAllScores(); }, "GameCenter", "clearAllScores", "()V", "[]"},
    {"GameCenter::isGameInstalled", [] { GameCenter::isGameInstalled("com.example.other"); }, "GameCenter",
     "isApplicationInstalled", "(Ljava/lang/String;)Z", R"(["com.example.other"])"},

    {"GoogleAnalyticsX::GA_initServices", [] { GoogleAnalyticsX::GA_initServices("UA-00000000-01"); }, "AdsHandler",
     "GAStartServices", kText, R"(["UA-00000000-01"])"},
    {"GoogleAnalyticsX::GA_sendScreenMeasurement", [] { GoogleAnalyticsX::GA_sendScreenMeasurement("MainMenuScene"); },
     "AdsHandler", "GASendScreenMeasure", kText, R"(["MainMenuScene"])"},
    // Quotes, backslashes, control characters and text beyond ASCII survive the
    // boundary and the trace's JSON.
    {"GoogleAnalyticsX::GA_sendEvent",
     [] {
         // The third text mixes two-byte, three-byte and four-byte UTF-8 with a control character.
         // The four-byte one, U+1F600, is the hard case: Java holds it as the surrogate pair d83d
         // de00, and JNI's modified UTF-8 has no four-byte form, so it needs converting on the
         // way. In these literals a \x escape swallows each hex digit after it. The "n" after \xbc
         // is not one, but a letter from a to f there would change the byte.
         GoogleAnalyticsX::GA_sendEvent("Say \"hi\"", "back\\slash\ttab\nline",
                                        "\xc3\xbcn\xc3\xaf \xe2\x98\x83 \xf0\x9f\x98\x80 \x01");
     },
     "AdsHandler", "GASendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     R"(["Say \"hi\"", "back\\slash\ttab\nline", "\u00fcn\u00ef \u2603 \ud83d\ude00 \u0001"])"},
    {"FacebookX::FB_postWithLatestImage", [] { FacebookX::FB_postWithLatestImage("Check out Velloria by Zundrova!!"); },
     "AdsHandler", "postFBStory", kText, R"(["Check out Velloria by Zundrova!!"])"},
    {"RateX::rateApp", [] { RateX::rateApp(""); }, "AdsHandler", "rateApp", kText, R"([""])"},
    {"RateX::autoRateApp", [] { RateX::autoRateApp("later"); }, "AdsHandler", "autoRateApp", kText, R"(["later"])"},
    {"ScreenshotX::saveScreenshotToGallery", [] { ScreenshotX::saveScreenshotToGallery("leg_spa", 768, 1024); },
     "AdsHandler", "saveScreenshotToGallery", kText, R"(["leg_spa"])"},
    {"TovlaNotificationsX::NN_setupLocalNotifications",
     [] { TovlaNotificationsX::NN_setupLocalNotifications("Velloria", "Collect your daily bonus NOW!", 86460); },
     "AdsHandler", "NN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V",
     R"(["Velloria", "Collect your daily bonus NOW!", 86460])"},
    {"ViralX::viralShare", [] { ViralX::viralShare("first", "second", "third"); }, "AdsHandler", "viralShare",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", R"(["first", "second", "third"])"},
    {"ViralX::viralNewsletter", [] { ViralX::viralNewsletter(); }, "AdsHandler", "viralNewsletter", "()V", "[]"},
    {"TovlaReachabilityX::ReturnNetworkStatus", [] { TovlaReachabilityX::ReturnNetworkStatus(); }, "AdsHandler",
     "NetworkIsPresent", "()I", "[]"},
};

// Adds nothing to HostFixture and only gives these tests a suite name of their own. The
// unqualified helpers, such as onlyEntry and restartHost, come with the fixture's header.
class BridgeWrapperTest : public HostFixture {};

// Runs the table row by row against one host: empty the trace, call the wrapper, then compare the
// entry it left field by field. The checks are EXPECTs, so a wrong row is reported under its
// wrapper's name and the remaining rows still run. A new wrapper is covered by adding a row,
// without touching this loop.
TEST_F(BridgeWrapperTest, EveryWrapperSendsItsMethodWithExactlyTheArgumentsThatPass) {
    // Set once for the whole table. The value is not zero, so an entry that was never stamped
    // would show, and 12.25 is exact in binary, so it comes back from the trace's text without
    // rounding.
    hosttest::setGameTime(12.25);
    for (const auto& c : kBridgeCalls) {
        SCOPED_TRACE(c.wrapper);
        // The check needs the trace to hold this call alone. Without clearing, the entries of
        // earlier rows would still be there from the second row on.
        hosttest::clearTrace();
        c.call();
        auto e = onlyEntry();
        EXPECT_EQ(e.cls, c.cls);
        EXPECT_EQ(e.method, c.method);
        EXPECT_EQ(e.signature, c.signature);
        // The expected JSON goes through canonicalJson first, so a row may space its array or
        // escape its characters as reads best. A failure prints the raw trace line beside the
        // difference.
        EXPECT_EQ(e.args, canonicalJson(c.args)) << e.line;
        // The call goes from the game to the host. Entries that the host sends into the game carry
        // true here.
        EXPECT_FALSE(e.callback);
        EXPECT_DOUBLE_EQ(e.t, 12.25);
    }
}

// The flag in GameManager is a gate in front of the host call. While it is set the wrapper answers
// false by itself. Once it is cleared the host's answer comes through, true with a user and false
// without one.
TEST_F(BridgeWrapperTest, IsSignedInReachesTheHostOnlyWhileSignInIsAllowed) {
    auto* manager = GameManager::sharedGameManager();
    // The user is set before the gate is tried, so the first false can only come from the flag and
    // not from a host without a user.
    hosttest::setUser("player@example.invalid", "token-1");

    manager->isSignInDisabled = true;
    EXPECT_FALSE(GameCenter::isSignedIn());
    // The answer alone would not show who gave it. The empty trace proves that the host was not
    // asked.
    EXPECT_TRUE(hosttest::trace().empty());

    manager->isSignInDisabled = false;
    EXPECT_TRUE(GameCenter::isSignedIn());
    // Relies on the refused call above having left nothing in the trace: the one entry is the call
    // made with the flag cleared.
    auto e = onlyEntry();
    EXPECT_EQ(e.cls, "GameCenter");
    EXPECT_EQ(e.method, "isSignedIn");
    EXPECT_EQ(e.signature, "()Z");

    // Null for both texts means no user. The flag is still clear here, so this false is the host's
    // own answer.
    hosttest::setUser(nullptr, nullptr);
    EXPECT_FALSE(GameCenter::isSignedIn());
    // The manager is shared, so the flag would outlive this test. It goes back to true, the value
    // the log test further down also leaves behind.
    manager->isSignInDisabled = true;
}

// A yes-or-no question with a label for failures. As in BridgeCall, the function pointer takes
// only lambdas without captures.
struct Answer {
    const char* name;
    bool (*ask)();
};

// Booleans are true exactly when the host says so: each is asked once with the
// host answering true and once with it answering false.
TEST_F(BridgeWrapperTest, BooleansFollowTheHostsAnswer) {
    // These two answers depend on whether the host has a user, so one loop can turn both from true
    // to false.
    const Answer withUser[] = {
        {"showAchievements", [] { return GameCenter::showAchievements(); }},
        {"showScores", [] { return GameCenter::showScores(); }},
    };
    for (const auto& a : withUser) {
        SCOPED_TRACE(a.name);
        // Each round sets its own user, because the round before ended with none.
        hosttest::setUser("player@example.invalid", "token-1");
        EXPECT_TRUE(a.ask());
        hosttest::setUser(nullptr, nullptr);
        EXPECT_FALSE(a.ask());
    }

    // The arguments are the ads mode, whether the network is on, and the installed applications
    // separated by commas. The list is untidy on purpose: the spaces around the names must be
    // trimmed and the empty items after the last name ignored. The host has to start for the
    // questions below to mean anything, hence the ASSERT.
    ASSERT_TRUE(restartHost("none", true, " com.example.one , com.example.two,,"));
    EXPECT_TRUE(GameCenter::isGameInstalled("com.example.one"));
    EXPECT_TRUE(GameCenter::isGameInstalled("com.example.two"));
    // Names match whole: "com.example" begins both installed names and is still not installed.
    EXPECT_FALSE(GameCenter::isGameInstalled("com.example"));
    // The two commas at the end of the list leave empty items, and an empty name must not be found
    // among them.
    EXPECT_FALSE(GameCenter::isGameInstalled(""));
    // The ad service's wrapper answers from the same list as the GameCenter one.
    EXPECT_TRUE(TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled("com.example.two"));
}

// The status is a number and the ad service's check is a boolean. Both are asked on each side of a
// restart, so the two views of the network have to agree.
TEST_F(BridgeWrapperTest, NetworkStatusIsTwoWithTheNetworkOnAndZeroWithItOff) {
    auto* ads = TovlaAdServiceX::sharedTovlaAdServiceX();
    // No restart comes before this line: the host the fixture starts with has its network on.
    EXPECT_EQ(TovlaReachabilityX::ReturnNetworkStatus(), TovlaReachabilityX::kNetworkPresent);
    EXPECT_TRUE(ads->NAS_checkNetworkAvailability());
    // The second argument switches the network off. The ads pointer is an object of the game, not
    // of the host, so it is still used after the restart.
    ASSERT_TRUE(restartHost("none", false));
    EXPECT_EQ(TovlaReachabilityX::ReturnNetworkStatus(), 0);
    EXPECT_FALSE(ads->NAS_checkNetworkAvailability());
}

// Without a user both getters give a single space, neither null nor an empty text. Code that looks
// for a missing address has to compare with " ", since a test for emptiness would let it through.
TEST_F(BridgeWrapperTest, GettersGiveTheUsersTextsOrASpace) {
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), " ");
    EXPECT_STREQ(GameCenter::getUserGPAuthToken(), " ");

    // The token holds a two-byte character, so the way back from the host has to give the same
    // UTF-8 bytes. The "-" after \xa9 also ends the escape.
    hosttest::setUser("player@example.invalid", "token-\xc3\xa9-1");
    // Both pointers are fetched before either text is compared. Were the texts checked one at a
    // time, a buffer shared by the getters would go unnoticed.
    const char* email = GameCenter::getUserEmailAddress();
    const char* token = GameCenter::getUserGPAuthToken();
    // Each getter owns its text: asking for the token leaves the address alone.
    EXPECT_STREQ(email, "player@example.invalid");
    EXPECT_STREQ(token, "token-\xc3\xa9-1");

    // Removing the user must bring the space back, not the text of the last answer.
    hosttest::setUser(nullptr, nullptr);
    EXPECT_STREQ(GameCenter::getUserEmailAddress(), " ");
    EXPECT_STREQ(GameCenter::getUserGPAuthToken(), " ");
}

// The host's own lines reach the engine log (as the launcher registers them),
// but the user's address and token never do.
TEST_F(BridgeWrapperTest, TheUsersAddressAndTokenNeverReachTheLog) {
    // Kept in variables so that the values given to the host, expected from the getters and
    // searched for in the log cannot drift apart.
    const std::string email = "player@example.invalid";
    const std::string token = "ya29.secret-token";
    hosttest::setUser(email.c_str(), token.c_str());
    auto* manager = GameManager::sharedGameManager();
    // With the flag set, isSignedIn would answer without asking the host, and the check below
    // would fail.
    manager->isSignInDisabled = false;

    // Collects the log from here on. It has to exist before the three calls whose lines are
    // examined.
    engine::LogCapture log;
    EXPECT_TRUE(GameCenter::isSignedIn());
    // Comparing with a std::string compares the characters. Two char pointers in EXPECT_EQ would
    // compare addresses.
    EXPECT_EQ(GameCenter::getUserEmailAddress(), email);
    EXPECT_EQ(GameCenter::getUserGPAuthToken(), token);
    manager->isSignInDisabled = true;

    // Shows that the capture really received the host's lines for both getters. With an empty log
    // the loop below would pass without checking anything.
    EXPECT_TRUE(log.contains("GameCenter.getUserEmailAddress"));
    EXPECT_TRUE(log.contains("GameCenter.getUserGPAuthToken"));
    // The values are searched for in each captured line, not just in the lines that name the
    // getters.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(email), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

// The main activity's page and message box, reached by the launcher rather than a game wrapper.
TEST_F(BridgeWrapperTest, TheMainActivityRecordsPagesAndMessageBoxes) {
    // JNI wants the full path with slashes, while the trace keeps only the last part, as the check
    // of entries[0].cls shows.
    const char* activity = "com/velloria/game/VelloriaActivity";
    // Called through the JNI helper directly, with the signature written out. The helper's
    // signature must fit the arguments that follow it: one text here, two for the message box.
    engine::jni::callStaticVoid(activity, "openURL", kText, "https://example.invalid/page");
    engine::jni::callStaticVoid(activity, "showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", "Title",
                                "Success !!");
    auto entries = hosttest::trace();
    // Guards the indexing below: with fewer than two entries, reading entries[1] would run past
    // the end.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].cls, "VelloriaActivity");
    EXPECT_EQ(entries[0].method, "openURL");
    EXPECT_EQ(entries[0].args, canonicalJson(R"(["https://example.invalid/page"])"));
    EXPECT_EQ(entries[1].method, "showMessageBox");
    EXPECT_EQ(entries[1].args, canonicalJson(R"(["Title", "Success !!"])"));
}

// A list of one name without any comma, asked through the ad service's wrapper. The untidy list
// above only shows this wrapper answering true, so its false is covered here.
TEST_F(BridgeWrapperTest, InstalledApplicationsAreAnsweredFromTheList) {
    ASSERT_TRUE(restartHost("none", true, "com.example.one"));
    auto* ads = TovlaAdServiceX::sharedTovlaAdServiceX();
    EXPECT_TRUE(ads->NAS_isApplicationInstalled("com.example.one"));
    EXPECT_FALSE(ads->NAS_isApplicationInstalled("com.example.two"));
}

}  // namespace
