// The ad mediation through the launcher and its simulated networks: the
// banner asked again with growing gaps, the house banner after a time-out,
// each placement cached again after its show, the player's mute kept across
// an ad, and the mediation's state in every dump.

#include <gtest/gtest.h>
#include <jansson.h>

#include <string>
#include <vector>

#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

// Game times of the trace's calls of one host method.
std::vector<double> callTimes(const std::vector<std::string>& trace, const std::string& method) {
    std::vector<double> times;
    for (const auto& line : trace) {
        Json entry = parse(line);
        if (!entry || json_object_get(entry.get(), "dir") || field(entry.get(), "method") != method) continue;
        times.push_back(json_number_value(json_object_get(entry.get(), "t")));
    }
    return times;
}

bool hasKind(json_t* node, const std::string& kind) {
    if (field(node, "kind") == kind) return true;
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) if (hasKind(child, kind)) return true;
    return false;
}

json_t* at(json_t* object, std::initializer_list<const char*> path) {
    for (const char* key : path) object = json_object_get(object, key);
    return object;
}

TEST(MediationLauncherTest, WithoutFillTheBannerNetworkIsAskedAgainWithGrowingGapsAndTheDumpSaysSo) {
    LauncherRun run;
    std::string dump = run.dir().file("dump.json");
    LauncherResult r = run.run("wait 40\ndump \"" + dump + "\"\n", {"--ads", "nofill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Each failure comes half a second after its request; then 2, 4, 8 and 16 s of wait.
    std::vector<double> asked = callTimes(r.trace, "adMobInitializeBanner");
    const std::vector<double> expected = {0, 2.5, 7, 15.5, 32};
    ASSERT_EQ(asked.size(), expected.size()) << ::testing::PrintToString(asked);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(asked[i], expected[i], 0.05) << i;

    Json state = parse(run.dir().read("dump.json"));
    ASSERT_TRUE(state);
    json_t* banner = at(state.get(), {"ads", "banner"});
    EXPECT_EQ(field(banner, "network"), "house");
    EXPECT_EQ(field(banner, "state"), "waiting");
    EXPECT_EQ(json_integer_value(json_object_get(banner, "failures")), 5);
    EXPECT_NEAR(json_number_value(json_object_get(banner, "nextTryInSeconds")), 32.5 + 32 - 40, 0.05);
    json_t* interstitials = at(state.get(), {"ads", "interstitials"});
    ASSERT_EQ(json_object_size(interstitials), 3u) << "game_start, game_end and game_incentive have lists";
    for (const char* placement : {"game_start", "game_end", "game_incentive"}) {
        SCOPED_TRACE(placement);
        json_t* shown = json_object_get(interstitials, placement);
        EXPECT_EQ(field(shown, "network"), "none");
        EXPECT_TRUE(json_is_false(json_object_get(shown, "ready")));
        EXPECT_EQ(json_integer_value(json_object_get(shown, "shows")), 0);
    }
}

TEST(MediationLauncherTest, NetworksThatNeverAnswerGiveTheHouseBannerOnceTheRequestHasTimedOut) {
    LauncherRun run;
    std::string before = run.dir().file("before.json"), after = run.dir().file("after.json");
    LauncherResult r = run.run("wait 3\ntap-image 0_MainMenuScene/button_play.png\nwait 2\ndump \"" + before +
                                   "\"\nwait 11\ntap-image Grid/Characters/Character_1/selection.png\nwait 2\ndump \"" +
                                   after + "\"\n",
                               {"--ads", "none"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    Json early = parse(run.dir().read("before.json"));
    Json late = parse(run.dir().read("after.json"));
    ASSERT_TRUE(early && late);
    // At 5 s AdMob is still being waited for; the screen built at 16 s carries the house banner.
    EXPECT_FALSE(hasKind(json_object_get(early.get(), "scene"), "HouseIconsBannerLayer"));
    EXPECT_EQ(field(at(early.get(), {"ads", "banner"}), "network"), "AdMob");
    EXPECT_EQ(field(at(early.get(), {"ads", "banner"}), "state"), "loading");
    EXPECT_TRUE(hasKind(json_object_get(late.get(), "scene"), "HouseIconsBannerLayer"));
    EXPECT_EQ(field(at(late.get(), {"ads", "banner"}), "network"), "house");
    EXPECT_NE(r.log.find("Tovla Ad Services | Ad Type: Banner | Method: Timed Out | Network: AdMob"),
              std::string::npos);
}

TEST(MediationLauncherTest, AShownAdIsCachedAgainAndAMutedGameStaysMutedAfterItAndAfterAReturn) {
    LauncherRun run;
    std::string afterAd = run.dir().file("after-ad.json"), afterReturn = run.dir().file("after-return.json");
    // The character selection shows its ad 1.5 s in: the sound is turned off
    // before, with the sound button of the frame's drop-down menu.
    LauncherResult r = run.run(
        "wait 3\ntap-image 0_MainMenuScene/button_play.png\nwait 0.6\n"
        "tap-image BaseScene/button_menu.png\nwait 0.5\n"
        "tap-image BaseScene/button_sound.png\nwait 1\nclose-ad\nwait 1\ndump \"" +
            afterAd + "\"\npause\nwait 1\nresume\nwait 0.5\ndump \"" + afterReturn + "\"\n",
        {"--ads", "fill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::vector<double> shown = callTimes(r.trace, "showInterstitial");
    ASSERT_EQ(shown.size(), 1u);
    // Twice at launch, then game_start again once its ad was closed.
    std::vector<double> cached = callTimes(r.trace, "cacheInterstitial");
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_GT(cached[2], shown[0]);
    for (const char* file : {"after-ad.json", "after-return.json"}) {
        SCOPED_TRACE(file);
        Json state = parse(run.dir().read(file));
        ASSERT_TRUE(state);
        EXPECT_EQ(field(json_object_get(state.get(), "audio"), "musicState"), "paused");
        json_t* start = at(state.get(), {"ads", "interstitials", "game_start"});
        EXPECT_EQ(json_integer_value(json_object_get(start, "shows")), 1);
        EXPECT_TRUE(json_is_true(json_object_get(start, "ready"))) << "cached again";
        EXPECT_EQ(field(start, "network"), "Chartboost");
        EXPECT_EQ(field(at(state.get(), {"ads", "banner"}), "network"), "AdMob");
        EXPECT_EQ(field(at(state.get(), {"ads", "banner"}), "state"), "shown");
    }
}

}  // namespace
