// The ad service's scripted self-test, run on the built-in lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdServiceFixture.h"

namespace {

// Runs the service's scripted self-test on the built-in ad lists and compares the whole report,
// line by line, with an expected one. The expected report is built for the case where no network
// is ready; the second test takes the same list and inserts the lines that ready ads add. Both
// tests install the defaults before the run, then check what it leaves behind: host calls, events
// and positions.
const std::string kRule =
    "x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x";
// Each ends in a line break of its own: the report shows a blank line after it.
const std::string kEnd = "- - Test End - - \n";

std::string failed(const std::string& network, const std::string& placement) {
    return "Tovla Ad Services | Ad Type: Interstistial | Method: Failed to Load | Network: " + network +
           " | Placement: " + placement;
}

std::string bannerShow(const std::string& network) {
    return "Tovla Ad Services | Ad Type: Banner | Method: Show | Network: " + network;
}

// The report of the defaults when no network has reported ready.
std::vector<std::string> reportWithoutReadyAds() {
    // A show leaves no line while nothing is ready, so tests 1 to 3 are bare pairs of title and
    // end, and the failure scenarios list just the failure reports. In test 8 the first banner
    // show still finds AdMob at position 0; the next five show house ads.
    return {
        "",
        kRule,
        "                                          Tovla Ad Services Test",
        kRule + "\n",
        "",
        "- - Test # 1 | Interstitial | Happy Scenario (one placement, no failures) - - ",
        kEnd,
        "- - Test # 2 | Interstitial | Happy Scenario (two placement, no failures) - - ",
        kEnd,
        "- - Test # 3 | Interstitial | Happy Scenario (three placement, no failures) - - ",
        kEnd,
        "- - Test # 4 | Interstitial | Happy Scenario (three placement, first placement failures) - - ",
        failed("Leadbolt", "game_start"),
        failed("iAds", "game_start"),
        kEnd,
        "- - Test # 5 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        failed("Leadbolt", "game_start"),
        failed("iAds", "game_mid"),
        kEnd,
        "- - Test # 6 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        failed("Leadbolt", "game_start"),
        failed("iAds", "game_mid"),
        kEnd,
        "- - Test # 7 | Interstitial | Happy Scenario (three placement, two placement failures) - - ",
        failed("Leadbolt", "game_start"),
        failed("iAds", "game_mid"),
        failed("Leadbolt", "game_end"),
        kEnd,
        "- - Test # 8 | Banner | Happy Scenario (three placement, two placement failures) - - ",
        bannerShow("AdMob"),
        bannerShow("House Ads"),
        bannerShow("House Ads"),
        bannerShow("House Ads"),
        bannerShow("House Ads"),
        bannerShow("House Ads"),
        kEnd,
    };
}

class AdSelfTestTest : public AdServiceFixture {};

TEST_F(AdSelfTestTest, DefaultsWithoutReadyAdsReportOnlyFailuresAndTheBannerFallBack) {
    // Guards the long literal: 57 x's joined by 56 dashes make 113 characters.
    ASSERT_EQ(kRule.size(), 113u);
    service.NAS_Initialize();

    service.NAS_Tester();

    EXPECT_EQ(log.lines(), reportWithoutReadyAds());
    // Only the banner reaches the host: AdMob once, then house ads, which are the game's own.
    EXPECT_EQ(log.hostCalls(), Lines{"AdsHandler.adMobInitializeBanner"});
    EXPECT_TRUE(events.empty());
    // The default banner list holds AdMob and House Ads, so 2 is one past its end, where the house
    // banner stays on.
    EXPECT_EQ(service.getBannerPosition(), 2);
    EXPECT_TRUE(houseBannerOn());
}

TEST_F(AdSelfTestTest, ReadyAdsAreShownOnceByTheFirstScenarioThatAsks) {
    service.NAS_Initialize();
    service.NAS_InterstitialReady(kChartboost, "game_start");
    service.NAS_InterstitialReady(kChartboost, "game_end");
    // Moves the position to 1 beforehand, so that the 0 checked at the end proves a reset by the
    // scenarios.
    service.NAS_InterstitialFailedToLoad(kChartboost, "game_start");
    ASSERT_EQ(service.getFailurePosition("game_start"), 1);
    clearRecords();

    service.NAS_Tester();

    Lines expected = reportWithoutReadyAds();
    // Each insertion looks its title up afresh, because inserting can invalidate earlier
    // iterators. The title must be in the list: a failed find gives end(), and adding 1 to that is
    // undefined.
    auto after = [&expected](const std::string& title) {
        return std::find(expected.begin(), expected.end(), title) + 1;
    };
    const std::string readyStart =
        "Tovla Ad Services | Ad Type: Interstistial | Check Ready | Network: Chartboost | "
        "Placement: game_start";
    const std::string showStart =
        "Tovla Ad Services | Ad Type: Interstistial | Method: Show | Network: Chartboost | Placement: game_start";
    expected.insert(after("- - Test # 1 | Interstitial | Happy Scenario (one placement, no failures) - - "),
                    {readyStart, showStart});
    const std::string readyEnd =
        "Tovla Ad Services | Ad Type: Interstistial | Check Ready | Network: Chartboost | "
        "Placement: game_end";
    const std::string showEnd =
        "Tovla Ad Services | Ad Type: Interstistial | Method: Show | Network: Chartboost | Placement: game_end";
    // Test 1 uses up the ready entry of game_start; game_end waits for test 3, the first scenario
    // to ask for it. Later scenarios find both ready lists used up and add no lines.
    expected.insert(after("- - Test # 3 | Interstitial | Happy Scenario (three placement, no failures) - - "),
                    {readyEnd, showEnd});
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(log.hostCalls(), (Lines{"ChartboostBridge.showInterstitial", "ChartboostBridge.showInterstitial",
                                      "AdsHandler.adMobInitializeBanner"}));
    EXPECT_EQ(events.size(), 2u);
    // Every scenario starts its placements from position 0 again.
    EXPECT_EQ(service.getFailurePosition("game_start"), 0);
}

}  // namespace
