// The desktop host's own behaviour: simulated ad networks answering between
// frames, the callback queue, the ad overlay, screenshots, the trace file,
// script callbacks and loading the game's library.

#include <filesystem>
#include <fstream>

#include "AdMobX.h"
#include "ChartboostBridge.h"
#include "GoogleAnalyticsX.h"
#include "HeyZapX.h"
#include "HostFixture.h"
#include "HostTestLibrary.h"
#include "InMobiX.h"
#include "LeadboltX.h"
#include "RevMobX.h"
#include "ScreenshotX.h"
#include "engine/core/Log.h"

using hosttest::deliveredCallbacks;
using Strings = std::vector<std::string>;

namespace {

// The host class these tests drive directly, standing in for the launcher and the player: it
// closes the ad on show, delivers script callbacks and loads the game's library. The game's
// requests go through the wrappers instead.
constexpr const char* kRuntime = "com/velloria/host/HostRuntime";

// Chartboost is reached through a shared object, unlike the static wrappers of the other networks.
// These short forms also keep the lambdas in the tables to one line.
ChartboostBridge& chartboost() { return *ChartboostBridge::sharedChartboost(); }
void chartboostCache(const char* location) { chartboost().cacheInterstitial(location); }
void chartboostShow(const char* location) { chartboost().showInterstitial(location); }

// What the ad service sends before each interstitial load: the request event naming network and placement.
void announce(const char* network, const char* placement) {
    // The host pairs this event with the network's next load: after announce("Chartboost",
    // "game_start") the load is answered as "interstitialReady 6 game_start". The action "Ad
    // Requested" matters, and so does the network's spelling inside the label, such as "Heyzap" or
    // "RevMob".
    GoogleAnalyticsX::GA_sendEvent("Monetization v2", "Ad Requested",
                                   std::string("Interstitial ") + network + " " + placement);
}

// The ad service's Chartboost init for a placement.
void chartboostInit(const char* placement) {
    // Has to come before the load. The location passed below is the same for each placement, so
    // this event is the only thing that tells game_start from game_end.
    announce("Chartboost", placement);
    chartboost().setAppId("0123456789abcdef01234567");
    chartboost().setAppSignature("0123456789abcdef0123456789abcdef01234567");
    chartboost().startSession();
    chartboostCache("cb_rev_loop");
}

bool isShowing() { return engine::jni::callStaticBoolean(kRuntime, "isInterstitialShowing", "()Z"); }
// Gives an empty text when the host has no value to return, so "nothing on show" can be compared
// like any other title.
std::string shown() {
    return engine::jni::callStaticString(kRuntime, "shownInterstitial", "()Ljava/lang/String;").value_or("");
}
// Plays the part of the player closing the ad. For an incentive ad this is what makes the reward
// due.
void closeAd() { engine::jni::callStaticVoid(kRuntime, "closeInterstitial", "()V"); }
// Hands the host a callback name and its arguments as one text, which the host takes apart itself.
// The result says whether it accepted them.
bool deliver(const char* name, const char* args) {
    return engine::jni::callStaticBoolean(kRuntime, "deliverCallback", "(Ljava/lang/String;Ljava/lang/String;)Z", name,
                                          args);
}

// A file that cannot be opened gives no lines, the same as an empty one. Line breaks are stripped,
// so the results compare directly with lines held in memory.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HostRuntimeTest : public HostFixture {};

// One scenario: the ads mode to start with, the requests to make, and the callbacks expected in
// exact order. An empty list of answers means that no callback may come at all.
struct Simulation {
    const char* name;
    const char* ads;
    void (*requests)();
    Strings answers;
};

// Requests are made at 10.0 and are due at 10.5. Each case looks right after the request, just
// before the due time, at it, and long after it, so an answer that is early, late or repeated is
// caught.
TEST_F(HostRuntimeTest, SimulatedNetworksAnswerHalfASecondLaterAtThePump) {
    // The number in an answer names the network: in these rows 2 is Leadbolt, 4 InMobi, 5 Heyzap,
    // 6 Chartboost, 8 AdMob and 17 RevMob. Interstitial answers add the placement after it, banner
    // answers do not.
    const Simulation cases[] = {
        {"fill: AdMob banner", "fill", [] { AdMobX::AM_initBanner("0123456789abcde", 0); }, {"bannerLoaded 8"}},
        {"nofill: AdMob banner",
         "nofill",
         [] { AdMobX::AM_initBanner("0123456789abcde", 0); },
         {"bannerFailedToLoad 8"}},
        {"none: AdMob banner", "none", [] { AdMobX::AM_initBanner("0123456789abcde", 0); }, {}},
        {"fill: Leadbolt banner", "fill", [] { LeadboltX::startAds("123456789"); }, {"bannerLoaded 2"}},
        {"nofill: InMobi banner", "nofill", [] { InMobiX::IM_initBanenr("app", 7); }, {"bannerFailedToLoad 4"}},
        {"fill: the start-up Chartboost loads, under their announced placements",
         "fill",
         [] {
             // Both loads use the location cb_rev_loop and fall due together, so only the
             // announcements keep the two answers apart and only request order sorts them.
             chartboostInit("game_start");
             chartboostInit("game_end");
         },
         {"interstitialReady 6 game_start", "interstitialReady 6 game_end"}},
        {"nofill: the start-up Chartboost loads",
         "nofill",
         [] {
             // A failed load has to name its placement just as a filled one does.
             chartboostInit("game_start");
             chartboostInit("game_end");
         },
         {"interstitialFailedToLoad 6 game_start", "interstitialFailedToLoad 6 game_end"}},
        {"none: the start-up Chartboost loads", "none", [] { chartboostInit("game_start"); }, {}},
        {"fill: an unannounced Chartboost load is reported under its location",
         "fill",
         [] { chartboostCache("cb_rev_loop"); },
         {"interstitialReady 6 cb_rev_loop"}},
        {"fill: one announcement serves one load",
         "fill",
         [] {
             // The first load uses up the announcement. The second finds none left and falls back
             // on its own location.
             chartboostInit("game_start");
             chartboostCache("cb_rev_loop");
         },
         {"interstitialReady 6 game_start", "interstitialReady 6 cb_rev_loop"}},
        {"fill: an announcement waits for its own network's load",
         "fill",
         [] {
             // The Chartboost load comes first but must not take Heyzap's announcement. The Heyzap
             // load then reports game_mid, because an announced placement wins over the tag
             // main_menu.
             announce("Heyzap", "game_mid");
             chartboostCache("cb_rev_loop");
             HeyZapX::HZ_InitInterstitial("main_menu", 123456789);
         },
         {"interstitialReady 6 cb_rev_loop", "interstitialReady 5 game_mid"}},
        {"fill: an unannounced Heyzap load is reported under its tag",
         "fill",
         [] { HeyZapX::HZ_InitInterstitial("main_menu", 123456789); },
         {"interstitialReady 5 main_menu"}},
        {"fill: Heyzap incentive ad",
         "fill",
         [] {
             // HZ_InitIncentiveAd takes no tag, so the placement can only come from the
             // announcement.
             announce("Heyzap", "game_incentive");
             HeyZapX::HZ_InitIncentiveAd();
         },
         {"interstitialReady 5 game_incentive"}},
        {"nofill: RevMob",
         "nofill",
         [] {
             announce("RevMob", "game_end");
             RevMobX::RM_initInterstial();
         },
         {"interstitialFailedToLoad 17 game_end"}},
        {"fill: AdMob interstitial",
         "fill",
         [] {
             // The text given to the load is an ad unit, not a placement. The answer must carry
             // game_mid and not "unit".
             announce("AdMob", "game_mid");
             AdMobX::AM_initInterstial("unit");
         },
         {"interstitialReady 8 game_mid"}},
        // With no placement known there is nothing to report under.
        {"fill: an unannounced RevMob load", "fill", [] { RevMobX::RM_initInterstial(); }, {}},
        {"fill: a show event announces nothing",
         "fill",
         [] {
             // Network and placement are written just as in a request. Only the action differs, so
             // a host that read the label alone would wrongly report game_end for the load that
             // follows.
             GoogleAnalyticsX::GA_sendEvent("Monetization v2", "Ad Show Call", "Interstitial RevMob game_end");
             RevMobX::RM_initInterstial();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, since leftover requests or announcements would leak into the
        // next one. If a start fails, the ASSERT ends the whole test.
        ASSERT_TRUE(restartHost(c.ads));
        // deliveredCallbacks returns the list itself, so clearing it here empties what the later
        // checks read. The clock is set back as well, because the case before ended at 60.
        deliveredCallbacks().clear();
        hosttest::setGameTime(10.0);
        c.requests();
        // A request may only queue its answer. The game must not be called back while it is still
        // inside the wrapper.
        EXPECT_TRUE(deliveredCallbacks().empty()) << "answered inside the request";
        hosttest::pump(10.49);
        EXPECT_TRUE(deliveredCallbacks().empty()) << "answered too early";
        // An answer due exactly now is delivered. Both 10.0 and 10.5 are exact in binary, so
        // rounding cannot shift this edge.
        hosttest::pump(10.5);
        EXPECT_EQ(deliveredCallbacks(), c.answers);
        // Far past the due time, nothing may come again, and the cases without answers must still
        // have none.
        hosttest::pump(60.0);
        EXPECT_EQ(deliveredCallbacks(), c.answers) << "answered twice";
    }
}

// The answers to `count` AdMob banner requests and as many Chartboost loads
// under game_end, in due order, with the host configured for `ads`.
Strings randomAnswers(const char* ads, int count) {
    deliveredCallbacks().clear();
    // A refusal comes back as a list with one text. The callers expect an even number of answers,
    // so it fails their size checks.
    if (!hosttest::configure("", "", ads, true, "")) return {"refused"};
    hosttest::setGameTime(1.0);
    // The requests share one time and alternate between the two kinds. Their answers therefore
    // come in request order, with banners at even positions and interstitials at odd ones.
    for (int i = 0; i < count; ++i) {
        AdMobX::AM_initBanner("unit", 0);
        chartboostInit("game_end");
    }
    // The requests were made at 1.0, so nothing may arrive before 1.5.
    hosttest::pump(1.49);
    if (!deliveredCallbacks().empty()) return {"answered too early"};
    hosttest::pump(1.5);
    return deliveredCallbacks();
}

// The randomness lies only in whether a request is filled or fails. Each request still gets
// exactly one answer, at the usual time, and the seed alone decides the sequence.
TEST_F(HostRuntimeTest, RandomAdsFillOrFailEachRequestTheSameWayForTheSameSeed) {
    const int requests = 40;
    Strings first = randomAnswers("random:7", requests);
    // 40 rounds of two requests make 80 answers. The loop below also tells the two kinds apart by
    // position, which a lost answer would upset.
    ASSERT_EQ(first.size(), 2u * requests);
    int banners = 0, bannerFills = 0, interstitials = 0, interstitialFills = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i]);
        if (i % 2 == 0) {
            ++banners;
            // The comparison gives 0 or 1, so the sum counts the filled requests.
            bannerFills += first[i] == "bannerLoaded 8";
            EXPECT_TRUE(first[i] == "bannerLoaded 8" || first[i] == "bannerFailedToLoad 8");
        } else {
            ++interstitials;
            interstitialFills += first[i] == "interstitialReady 6 game_end";
            EXPECT_TRUE(first[i] == "interstitialReady 6 game_end" ||
                        first[i] == "interstitialFailedToLoad 6 game_end");
        }
    }
    // Both answers come up for both kinds of request.
    EXPECT_GT(bannerFills, 0);
    // Fewer fills than requests means that at least one failed. The seed is fixed, so this outcome
    // is the same on each run and does not hang on luck.
    EXPECT_LT(bannerFills, banners);
    EXPECT_GT(interstitialFills, 0);
    EXPECT_LT(interstitialFills, interstitials);

    // Configuring again with the same seed has to start the sequence over. A generator that ran on
    // from the first 80 draws would answer differently.
    EXPECT_EQ(randomAnswers("random:7", requests), first) << "the same seed answered otherwise";
    EXPECT_NE(randomAnswers("random:8", requests), first) << "another seed answered the same";
    // The lowest signed 64-bit number is still a valid seed. One round gives two answers, while a
    // refusal would give one.
    EXPECT_EQ(randomAnswers("random:-9223372036854775808", 1).size(), 2u);
}

// After "random:" the whole rest must be one integer that fits the seed, so an empty rest, "1:2",
// "1.5" and a number beyond 64 bits are refused. The other modes take no colon at all, and the
// mode's name is matched with its case.
TEST_F(HostRuntimeTest, OnlyTheRandomModeTakesASeed) {
    const struct {
        const char* ads;
        bool accepted;
    } cases[] = {
        {"none", true},
        {"fill", true},
        {"nofill", true},
        {"random:0", true},
        {"random:12345", true},
        {"random", false},
        {"random:", false},
        {"random:x", false},
        {"random:1:2", false},
        {"random:1.5", false},
        {"fill:3", false},
        {"nofill:", false},
        {"Random:1", false},
        {"random:99999999999999999999", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        // restartHost hands back the host's verdict. An EXPECT is enough here, since each case
        // configures anew.
        EXPECT_EQ(restartHost(c.ads), c.accepted);
    }
}

// The answer is due at 3.5 but the pump comes at 3.75, and the trace must show 3.75: a callback is
// stamped with the time it is delivered, not the time it was due.
TEST_F(HostRuntimeTest, CallbacksAreTracedWithTheirGameTimeAndDirection) {
    ASSERT_TRUE(restartHost("fill"));
    hosttest::setGameTime(3.0);
    AdMobX::AM_initBanner("0123456789abcde", 0);
    hosttest::pump(3.75);
    auto entries = hosttest::trace();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].method, "adMobInitializeBanner");
    EXPECT_DOUBLE_EQ(entries[0].t, 3.0);
    EXPECT_FALSE(entries[0].callback);
    EXPECT_EQ(entries[1].cls, "AdsHandler");
    EXPECT_EQ(entries[1].method, "bannerLoaded");
    EXPECT_EQ(entries[1].signature, "(I)V");
    EXPECT_EQ(entries[1].args, "[8]");
    EXPECT_DOUBLE_EQ(entries[1].t, 3.75);
    EXPECT_TRUE(entries[1].callback);
    // The parsed entry only has a flag, so the raw line is searched as well to pin down how the
    // direction is written in the file.
    EXPECT_NE(entries[1].line.find("\"dir\": \"callback\""), std::string::npos) << entries[1].line;
}

TEST_F(HostRuntimeTest, PumpDeliversInDueOrderAndEqualTimesInRequestOrder) {
    ASSERT_TRUE(restartHost("fill"));
    hosttest::setGameTime(1.0);
    InMobiX::IM_initBanenr("app", 7);
    AdMobX::AM_initBanner("unit", 0);
    // Turning the clock back gives the last request the earliest due time: Leadbolt at 1.4,
    // against 1.5 for InMobi and AdMob. That separates due order from request order, and the tie
    // at 1.5 shows that InMobi, asked first, stays first.
    hosttest::setGameTime(0.9);
    LeadboltX::startAds("123456789");
    hosttest::pump(5.0);
    EXPECT_EQ(deliveredCallbacks(), (Strings{"bannerLoaded 2", "bannerLoaded 4", "bannerLoaded 8"}));
}

// The reward for an incentivised ad closed while a callback runs is due at
// once, yet it waits for the next pump.
TEST_F(HostRuntimeTest, ACallbackQueuedWhilePumpingWaitsForTheNextPump) {
    ASSERT_TRUE(restartHost("fill"));
    // Puts the incentive ad on show. Its reward is not queued until the ad is closed.
    HeyZapX::HZ_ShowIncentiveAd();
    AdMobX::AM_initBanner("unit", 0);
    // Runs inside the pump, while the host is going through its due callbacks. Closing the ad here
    // queues the reward in the middle of that pass.
    hosttest::onCallback([](const std::string& what) {
        if (what == "bannerLoaded 8") closeAd();
    });
    hosttest::pump(1.0);
    EXPECT_EQ(deliveredCallbacks(), (Strings{"bannerLoaded 8"}));
    // The same time as before: the reward needed another pump, not a later clock.
    hosttest::pump(1.0);
    EXPECT_EQ(deliveredCallbacks(), (Strings{"bannerLoaded 8", "rewardUser"}));
}

// A game that leaves an exception behind in one callback still gets the next.
TEST_F(HostRuntimeTest, AnExceptionLeftByTheGameDoesNotLoseTheCallbacksAfterIt) {
    ASSERT_TRUE(restartHost("fill"));
    // AdMob is asked first, so the callback that throws comes before the Leadbolt one that must
    // survive it.
    AdMobX::AM_initBanner("unit", 0);
    LeadboltX::startAds("123456789");
    // Throws for the AdMob banner only. ThrowNew does not leave this function: it marks the
    // exception as pending, and Java sees it once the native callback returns.
    hosttest::onCallback([](const std::string& what) {
        if (what != "bannerLoaded 8") return;
        JNIEnv* env = engine::getEnv();
        jclass failure = env->FindClass("java/lang/IllegalStateException");
        env->ThrowNew(failure, "the game failed");
        // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so it
        // may follow ThrowNew.
        env->DeleteLocalRef(failure);
    });
    engine::LogCapture log;
    hosttest::pump(1.0);
    EXPECT_EQ(deliveredCallbacks(), (Strings{"bannerLoaded 8", "bannerLoaded 2"}));
    // The exception is reported in the log rather than dropped in silence.
    EXPECT_TRUE(log.contains("the game failed"));
    // The pump must not leave the exception pending on this thread, where it would break the JNI
    // calls that come next.
    EXPECT_FALSE(engine::getEnv()->ExceptionCheck());
}

// A call that puts an ad on show, the title the host must then give, and whether closing the ad
// earns a reward.
struct Show {
    const char* name;
    void (*show)();
    const char* shown;
    bool rewards;
};

TEST_F(HostRuntimeTest, AShowCallCoversTheGameUntilClosed) {
    // The titles of Chartboost and Heyzap interstitials end in the location or tag that was
    // passed. Only the incentive ad pays a reward.
    const Show cases[] = {
        {"Chartboost", [] { chartboostShow("cb_rev_loop"); }, "Chartboost interstitial cb_rev_loop", false},
        {"Chartboost more apps", [] { chartboost().showMoreApps(); }, "Chartboost more apps", false},
        {"AdMob", [] { AdMobX::AM_presentInterstial(); }, "AdMob interstitial", false},
        {"Heyzap", [] { HeyZapX::HZ_ShowInterstitial("main_menu"); }, "Heyzap interstitial main_menu", false},
        {"RevMob", [] { RevMobX::RM_presentInterstial(); }, "RevMob interstitial", false},
        {"Heyzap incentive", [] { HeyZapX::HZ_ShowIncentiveAd(); }, "Heyzap incentivized ad", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deliveredCallbacks().clear();
        // The cases share one host, so each must start with nothing on show. This also checks that
        // the case before cleaned up after itself.
        EXPECT_FALSE(isShowing());
        c.show();
        EXPECT_TRUE(isShowing());
        EXPECT_EQ(shown(), c.shown);
        // Showing an ad earns nothing by itself: the reward waits for the close, however often the
        // host is pumped.
        hosttest::pump(1.0);
        EXPECT_TRUE(deliveredCallbacks().empty());
        closeAd();
        EXPECT_FALSE(isShowing());
        EXPECT_EQ(shown(), "");
        hosttest::pump(1.0);
        EXPECT_EQ(deliveredCallbacks(), c.rewards ? Strings{"rewardUser"} : Strings{});
        closeAd();  // nothing on show: nothing happens
        hosttest::pump(1.0);
        // The list was not cleared after the first close, so one entry here means that the second
        // close did not pay the reward again.
        EXPECT_EQ(deliveredCallbacks().size(), c.rewards ? 1u : 0u);
    }
}

// Prepares state that a configuration could disturb: the network off, a pending answer and an ad
// on show. A refused configuration must leave the network and the trace as they were, and an
// accepted one must clear the trace, the ad and the pending answer.
TEST_F(HostRuntimeTest, ConfiguringStartsOverAndRefusesAnUnknownAdsMode) {
    ASSERT_TRUE(restartHost("fill", false));
    AdMobX::AM_initBanner("unit", 0);
    chartboostShow("cb_rev_loop");

    // Asks for the network on together with an unknown mode, so a configuration applied halfway
    // would show in the next check.
    EXPECT_FALSE(restartHost("sometimes", true));
    EXPECT_EQ(engine::jni::callStaticInt("com/tovlasoft/AdNetworks/AdsHandler", "NetworkIsPresent", "()I"), 0)
        << "a refused configuration changed the network";
    // The three entries are the banner request, the Chartboost show and the network question just
    // above, which is recorded too. Another host call before this line changes the count.
    EXPECT_EQ(hosttest::trace().size(), 3u) << "a refused configuration cleared the trace";

    ASSERT_TRUE(restartHost("fill"));
    EXPECT_TRUE(hosttest::trace().empty());
    EXPECT_FALSE(isShowing());
    // The banner answer was due long before 100, so it would come now if it had outlived the
    // restart.
    hosttest::pump(100.0);
    EXPECT_TRUE(deliveredCallbacks().empty()) << "a pending answer survived";
}

TEST_F(HostRuntimeTest, ScreenshotsAreNumberedPicturesInTheGallery) {
    // Takes number 1 before the host starts, so numbering has to look at the folder and not count
    // from the start of the run.
    data().write("gallery/leg_spa-1.png", "taken by an earlier run");
    // A link counts as taken, dangling or not: no picture is written through one.
    TempDir outside;
    // The link's target is never created. A plain existence check follows links and would call
    // number 2 free.
    std::filesystem::create_symlink(outside.file("else.png"), data().file("gallery/leg_spa-2.png"));
    // A picture whose writing a kill cut short leaves its temporary file: the next start removes it.
    data().write("gallery/leg_spa-9.png.tmp0a1b2c3d", "cut short");
    // Only a name, ".png.tmp" and 8 lower-case hex digits is such a file.
    const Strings notLeftovers = {"notes.png.tmp",     ".png.tmp0a1b2c3d",  "a.png.tmp0a1b2c3", "a.png.tmp0a1b2c3d4",
                                  "a.png.tmp0A1B2C3D", "a.png.tmp0a1b2c3g", "a.jpg.tmp0a1b2c3d"};
    for (const std::string& name : notLeftovers) data().write("gallery/" + name, "not the launcher's");
    // Restarted only after the files are in place, because the leftover is removed when the host
    // starts.
    ASSERT_TRUE(restartHost("none"));
    ScreenshotX::saveScreenshotToGallery("leg_spa", 768, 1024);
    ScreenshotX::saveScreenshotToGallery("leg_spa", 768, 1024);
    // Dots, slashes and the space each become an underscore, so "../up/and away" turns into
    // "___up_and_away" and cannot leave the gallery. The number goes on to 5 although the name is
    // new: the count belongs to the folder and not to the name.
    ScreenshotX::saveScreenshotToGallery("../up/and away", 768, 1024);
    const std::string gallery = data().file("gallery/");
    EXPECT_EQ(hosttest::screenshotRequests(),
              (Strings{gallery + "leg_spa-3.png", gallery + "leg_spa-4.png", gallery + "___up_and_away-5.png"}));
    EXPECT_TRUE(std::filesystem::is_directory(gallery));
    // symlink_status looks at the entry itself and does not follow links, so even a dangling link
    // under this name would count as still there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(gallery + "leg_spa-9.png.tmp0a1b2c3d")));
    for (const std::string& name : notLeftovers) EXPECT_TRUE(std::filesystem::exists(gallery + name)) << name;
}

TEST_F(HostRuntimeTest, ASecretTheGameKnowsIsRedactedInTheTraceAndTheHostsLog) {
    const std::string trace = data().file("trace.jsonl");
    ASSERT_TRUE(restartHost("none", true, "", trace));
    // From here on the text is replaced by "<redacted>" wherever the host writes it. The rest of
    // the address stays readable.
    engine::addLogSecret("TOKEN-7f3a9c-SECRET");
    engine::LogCapture log;
    GoogleAnalyticsX::GA_sendEvent("Promo", "Open", "http://icons.example/a.png?auth=TOKEN-7f3a9c-SECRET");
    const std::string line = onlyEntry().line;
    EXPECT_NE(line.find("a.png?auth=<redacted>"), std::string::npos) << line;
    // The file gets the same redacted line as the memory, so the secret does not reach the disk
    // either.
    EXPECT_EQ(fileLines(trace), Strings{line});
    // Without any captured line, the loop that follows would prove nothing.
    ASSERT_FALSE(log.lines().empty());
    // Looks for the beginning of the secret rather than the whole, so a half-replaced one is
    // caught as well.
    for (const auto& l : log.lines()) EXPECT_EQ(l.find("TOKEN-7f3a9c"), std::string::npos) << l;
    EXPECT_TRUE(log.contains("auth=<redacted>"));
}

// Quoting escapes a secret's quote marks and backslashes: the trace redacts first.
TEST_F(HostRuntimeTest, ASecretHoldingQuotesIsRedactedInTheTraceToo) {
    const std::string trace = data().file("trace.jsonl");
    ASSERT_TRUE(restartHost("none", true, "", trace));
    engine::addLogSecret("TOK\"7f\\3a9c");
    GoogleAnalyticsX::GA_sendEvent("Promo", "Open", "name TOK\"7f\\3a9c here");
    const std::string line = onlyEntry().line;
    EXPECT_NE(line.find("name <redacted> here"), std::string::npos) << line;
    // The part between the quote mark and the backslash is the same with or without escaping, so
    // it would betray the secret in either form.
    EXPECT_EQ(line.find("7f"), std::string::npos) << line;
    EXPECT_EQ(fileLines(trace), Strings{line});
}

TEST_F(HostRuntimeTest, WithoutAScreenshotWriterTheCallIsOnlyRecorded) {
    // Takes away the launcher's native methods, screenshot writer included, so the host has nobody
    // to hand the picture to. The call must still be recorded and must not fail.
    ASSERT_TRUE(hosttest::unregisterLauncherNatives());
    ScreenshotX::saveScreenshotToGallery("leg_spa", 768, 1024);
    // Registered again before the checks, both for the second half of this test and for the tests
    // after it.
    ASSERT_TRUE(hosttest::registerLauncherNatives());
    EXPECT_TRUE(hosttest::screenshotRequests().empty());
    EXPECT_EQ(onlyEntry().method, "saveScreenshotToGallery");
    ScreenshotX::saveScreenshotToGallery("leg_spa", 768, 1024);
    // One request and not two: the call made without a writer was not kept for later.
    EXPECT_EQ(hosttest::screenshotRequests().size(), 1u);
}

TEST_F(HostRuntimeTest, TheTraceFileHoldsEveryLineAsItHappens) {
    const std::string path = data().file("trace.jsonl");
    ASSERT_TRUE(restartHost("fill", true, "", path));
    hosttest::setGameTime(2.0);
    AdMobX::AM_initBanner("unit", 0);
    // The line break has to be escaped in the file, or this one call would spread over two lines
    // and the count below would be 3.
    GoogleAnalyticsX::GA_sendEvent("a\"b", "line\nbreak", "\xe2\x98\x83");
    // Written through: readable before anything closes the file.
    EXPECT_EQ(fileLines(path).size(), 2u);
    // The banner answer, due at 2.5, adds the third line. Callbacks go to the file just as calls
    // do.
    hosttest::pump(3.0);

    auto inMemory = hosttest::trace();
    auto written = fileLines(path);
    ASSERT_EQ(written.size(), 3u);
    ASSERT_EQ(inMemory.size(), 3u);
    // File and memory must agree character for character, and each line must parse on its own,
    // since a reader takes the file line by line.
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i], inMemory[i].line);
        EXPECT_FALSE(hosttest::parseTraceLine(written[i]).method.empty()) << written[i];
    }
    EXPECT_EQ(hosttest::parseTraceLine(written[1]).args,
              hosttest::canonicalJson(R"(["a\"b", "line\nbreak", "\u2603"])"));

    // Clearing the kept lines leaves the file alone; configuring again starts it over.
    hosttest::clearTrace();
    EXPECT_EQ(fileLines(path).size(), 3u);
    ASSERT_TRUE(restartHost("fill", true, "", path));
    EXPECT_TRUE(fileLines(path).empty());
}

// The folder does not exist, so the file cannot be opened and the configuration reports false.
// Unlike an unknown ads mode, this does not stop the host from recording.
TEST_F(HostRuntimeTest, AnUnwritableTraceFileStillKeepsTheTraceInMemory) {
    EXPECT_FALSE(restartHost("none", true, "", data().file("no/such/folder/trace.jsonl")));
    AdMobX::AM_hideBanner();
    EXPECT_EQ(onlyEntry().method, "adMobHideBanner");
}

// A callback as a script would write it. The delivered text joins the name and the parsed
// arguments with single spaces.
struct ScriptCallback {
    const char* name;
    const char* args;
    const char* delivered;  // null: refused
};

// No pump is involved: the callback has reached the game by the time deliver returns.
TEST_F(HostRuntimeTest, ScriptCallbacksAreDeliveredAtOnceAndTraced) {
    // Numbers come first and may be negative, and extra spaces around arguments are dropped. A
    // message box takes its first word as the title and the rest as the message, so "OnlyTitle"
    // lacks a message and is refused. Missing, surplus or swapped arguments are refused too, and
    // so is an unknown name.
    const ScriptCallback cases[] = {
        {"interstitialReady", "6 game_start", "interstitialReady 6 game_start"},
        {"interstitialFailedToLoad", " 17   game_end ", "interstitialFailedToLoad 17 game_end"},
        {"bannerLoaded", "8", "bannerLoaded 8"},
        {"bannerFailedToLoad", "-1", "bannerFailedToLoad -1"},
        {"signInStatus", "2", "signInStatus 2"},
        {"checkApplicationInstalled", "1", "checkApplicationInstalled 1"},
        {"rewardUser", "", "rewardUser"},
        {"showNativeMessageBox", "Hello  a longer message", "showNativeMessageBox Hello a longer message"},
        {"bannerLoaded", "eight", nullptr},
        {"bannerLoaded", "", nullptr},
        {"interstitialReady", "6", nullptr},
        {"interstitialReady", "game_start 6", nullptr},
        {"rewardUser", "1", nullptr},
        {"showNativeMessageBox", "OnlyTitle", nullptr},
        {"bannerShown", "8", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args);
        deliveredCallbacks().clear();
        hosttest::clearTrace();
        EXPECT_EQ(deliver(c.name, c.args), c.delivered != nullptr);
        if (c.delivered) {
            EXPECT_EQ(deliveredCallbacks(), Strings{c.delivered});
            auto e = onlyEntry();
            EXPECT_TRUE(e.callback);
            EXPECT_EQ(e.method, c.name);
        } else {
            EXPECT_TRUE(deliveredCallbacks().empty());
            // A refused callback leaves no line, so the trace shows only what the game really
            // received.
            EXPECT_TRUE(hosttest::trace().empty());
        }
    }
}

// The launcher links the game's library and has the host load the same file:
// JNI_OnLoad runs once and callbacks resolve by their exported names.
TEST_F(HostRuntimeTest, TheGameLibraryIsLoadedOnceAndItsExportedCallbacksResolve) {
    // The library is already linked into the test, yet its JNI_OnLoad has not run: the system's
    // linker does not call it, only a load through the JVM does.
    EXPECT_EQ(hostTestLibraryLoads(), 0);
    EXPECT_TRUE(deliver("cloudDataReceived", "7 before loading"));
    // The callback was accepted, but Java has not loaded the library yet, so its exported function
    // was not the one reached.
    EXPECT_EQ(hostTestLibraryCloudCalls(), 0);

    const char* load = "(Ljava/lang/String;)Z";
    // A missing file is reported as false, with no exception left for the caller.
    EXPECT_FALSE(engine::jni::callStaticBoolean(kRuntime, "loadGameLibrary", load, "/no/such/libvelloria.so"));
    EXPECT_TRUE(engine::jni::callStaticBoolean(kRuntime, "loadGameLibrary", load, HOST_TEST_LIBRARY));
    // Loading the same file again succeeds without running JNI_OnLoad a second time, as the count
    // of 1 shows.
    EXPECT_TRUE(engine::jni::callStaticBoolean(kRuntime, "loadGameLibrary", load, HOST_TEST_LIBRARY));
    EXPECT_EQ(hostTestLibraryLoads(), 1);

    EXPECT_TRUE(deliver("cloudDataReceived", "7 {\"saved\": true}"));
    EXPECT_EQ(hostTestLibraryCloudCalls(), 1);
    // Everything after the number is one text. Its quotes, braces and inner space arrive
    // unchanged.
    EXPECT_EQ(hostTestLibraryLastCloudData(), "7 {\"saved\": true}");
    auto entries = hosttest::trace();
    // Two deliveries make two entries, so the three load calls are not traced.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].cls, "GameCenter");
    EXPECT_EQ(entries[1].signature, "(ILjava/lang/String;)V");
    EXPECT_TRUE(entries[1].callback);
}

// Every public method of the host classes, found by reflection and called with
// sample arguments, records itself under its own name and real signature.
TEST_F(HostRuntimeTest, EveryHostMethodRecordsItselfWithItsRealSignature) {
    // A Java class of the tests that lists the host's methods and calls them by index. It returns
    // what it called as class, dot, method and signature.
    const char* probe = "velloria/test/HostProbe";
    int count = engine::jni::callStaticInt(probe, "methodCount", "()I");
    // 55 of the ads handler, 13 of the game services, 3 of the main activity, 7 of Chartboost.
    EXPECT_EQ(count, 78);
    for (int i = 0; i < count; ++i) {
        hosttest::clearTrace();
        auto called = engine::jni::callStaticString(probe, "invoke", "(I)Ljava/lang/String;", i);
        ASSERT_TRUE(called) << "method " << i;
        SCOPED_TRACE(*called);
        auto entries = hosttest::trace();
        // A method may cause further entries, so only the first one, its own, is examined.
        ASSERT_FALSE(entries.empty());
        const auto& e = entries.front();
        // Signatures separate packages with slashes, so the first dot is the one after the class
        // name.
        std::string cls = called->substr(0, called->find('.'));
        EXPECT_EQ(e.cls, cls == "ChartboostBridge" ? "Chartboost" : cls);
        // Swaps the class for its trace name and keeps the rest:
        // "ChartboostBridge.startSession()V" becomes "Chartboost.startSession()V".
        EXPECT_EQ(e.cls + "." + e.method + e.signature,
                  (cls == "ChartboostBridge" ? "Chartboost" + called->substr(cls.size()) : *called));
        EXPECT_FALSE(e.callback);
        // The methods called include those that show an ad. Closing it lets the next method start
        // with nothing on show.
        closeAd();
    }
}

}  // namespace
