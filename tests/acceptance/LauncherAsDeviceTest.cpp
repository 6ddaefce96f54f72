// The launcher hosts the game as a device would: a shown ad is an activity of
// its own over the game, the configuration trial enters the launch's own main
// menu, and random ads answer both ways from small seeds.

#include <gtest/gtest.h>
#include <httplib.h>
#include <jansson.h>

#include <map>
#include <memory>
#include <thread>

#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

// How many shown nodes of the game class `cls` the dumped tree holds.
int shownOfClass(json_t* node, const std::string& cls) {
    // A missing child or "scene" key arrives here as null and counts as 0, so a dump that failed
    // to parse looks the same as one with no such node; callers check `ok()` first.
    if (!node) return 0;
    // Only a "shown" that is JSON true counts; a missing one does not. The children are searched
    // whether or not this node matched, so a match inside another match adds to the total.
    int n = field(node, "class") == cls && json_is_true(json_object_get(node, "shown")) ? 1 : 0;
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) n += shownOfClass(child, cls);
    return n;
}

// One `dump` of the running game.
struct Dump {
    Json json;
    // Text that is empty or malformed leaves `json` null. The accessors then give 0, "" or false
    // instead of crashing, because jansson's getters accept null.
    explicit Dump(const std::string& text) : json(parse(text)) {}
    bool ok() const { return json != nullptr; }
    double time() const { return json_number_value(json_object_get(json.get(), "time")); }
    std::string music() const { return field(json_object_get(json.get(), "audio"), "musicState"); }
    bool playsEffect(const std::string& file) const {
        size_t i;
        json_t* effect;
        json_t* effects = json_object_get(json_object_get(json.get(), "audio"), "effects");
        json_array_foreach(effects, i, effect) {
            if (json_is_string(effect) && json_string_value(effect) == file) return true;
        }
        return false;
    }
    int shown(const std::string& cls) const { return shownOfClass(json_object_get(json.get(), "scene"), cls); }
};

// Counts lines, not occurrences: a line that holds `part` twice adds 1.
size_t count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

// Play, then wait until the character selection's game_start ad has been shown
// for a while (it shows 1.5 s into the scene).
const std::string kUpToTheShownAd = "wait 2.5\ntap-image 0_MainMenuScene/button_play.png\nwait 3\n";

// The path is quoted for the script, and the test later reads the same name back with ".json"
// added: "shown" becomes shown.json in the run's directory.
std::string dumpLine(const LauncherRun& run, const std::string& name) {
    return "dump \"" + run.dir().file(name + ".json") + "\"\n";
}

TEST(LauncherAsDeviceTest, AShownAdKeepsTheGameInTheBackgroundUntilTheBackKeyClosesIt) {
    LauncherRun run;
    // Three dumps bracket the ad: one while it is up, one a second later with it still up, and one
    // half a second after the back key.
    LauncherResult r = run.run(kUpToTheShownAd + dumpLine(run, "shown") + "wait 1\n" + dumpLine(run, "later") +
                                   "key back\nwait 0.5\n" + dumpLine(run, "closed"),
                               {"--ads", "fill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // With exactly one ad, a single back key is enough to return to the game, and the later checks
    // depend on that.
    ASSERT_EQ(count(r.trace, "\"showInterstitial\""), 1u);
    Dump shown(run.dir().read("shown.json")), later(run.dir().read("later.json")),
        closed(run.dir().read("closed.json"));
    ASSERT_TRUE(shown.ok() && later.ok());
    EXPECT_EQ(shown.music(), "paused");
    // Exact equality is meant: the script waited 1 s between the two dumps, and a single frame of
    // game time would make them differ.
    EXPECT_EQ(later.time(), shown.time()) << "the director stands still under the ad";

    // Checked apart from the other two dumps, so that a game ended by the back key fails with its
    // own message.
    ASSERT_TRUE(closed.ok()) << "the back key went to the game and ended it";
    EXPECT_NE(r.log.find("host: closed Chartboost interstitial"), std::string::npos);
    EXPECT_EQ(closed.music(), "playing");
    // Game time goes on from where it stopped. Had the second spent under the ad been made up
    // afterwards, the difference would be near 1.5, not 0.5.
    EXPECT_NEAR(closed.time() - later.time(), 0.5, 0.05);
    EXPECT_EQ(closed.shown("CharacterSelectionScene"), 1);
}

// A hidden window and a shown ad each send the game to the background; it comes
// back only when both have ended, whichever ends first.
TEST(LauncherAsDeviceTest, TheGameComesBackOnlyWhenTheHiddenWindowAndTheAdHaveBothEnded) {
    // Each case runs the same script with the two ending lines swapped: the tap closes the ad, and
    // "resume" ends the "pause" sent while the ad was up.
    struct Case {
        const char* name;
        const char* endFirst;
        const char* endSecond;
    } cases[] = {
        {"the ad closes first", "tap 728 984\n", "resume\n"},
        {"the window comes back first", "resume\n", "tap 728 984\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherRun run;
        LauncherResult r =
            run.run(kUpToTheShownAd + dumpLine(run, "shown") + "pause\n" + c.endFirst + "wait 0.5\n" +
                        dumpLine(run, "one-ended") + c.endSecond + "wait 0.5\n" + dumpLine(run, "both-ended"),
                    {"--ads", "fill"});
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        Dump shown(run.dir().read("shown.json")), oneEnded(run.dir().read("one-ended.json")),
            bothEnded(run.dir().read("both-ended.json"));
        ASSERT_TRUE(shown.ok() && oneEnded.ok() && bothEnded.ok());
        EXPECT_EQ(oneEnded.music(), "paused");
        // Half a second passed after the first of the two ended, yet the clock still reads what it
        // did when the ad was first dumped.
        EXPECT_EQ(oneEnded.time(), shown.time());
        EXPECT_EQ(bothEnded.music(), "playing");
        // Only the 0.5 s after the second ending counts; the 0.5 s waited after the first adds
        // nothing.
        EXPECT_NEAR(bothEnded.time() - oneEnded.time(), 0.5, 0.05);
        EXPECT_EQ(count(r.trace, "\"showInterstitial\""), 1u);
        EXPECT_NE(r.log.find("host: closed Chartboost interstitial"), std::string::npos);
    }
}

// A game-implementation server on this machine that answers every request with `document`.
class LocalConfigServer {
public:
    explicit LocalConfigServer(std::string document) : document_(std::move(document)) {
        server_.Get(R"(/rest/game/impl/.*)", [this](const httplib::Request&, httplib::Response& res) {
            // `document_` is set before the serving thread starts and is not changed afterwards,
            // so the handler reads it without a lock.
            res.set_content(document_, "application/json");
        });
        // Binding comes before the thread starts, so `url()` already has the real port when the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalConfigServer() {
        // `stop()` makes `listen_after_bind()` return; without it the join would wait forever, and
        // destroying a thread not yet joined would end the test program.
        server_.stop();
        serving_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::string document_;
    httplib::Server server_;
    int port_ = 0;
    std::thread serving_;
};

TEST(LauncherAsDeviceTest, AConfigServerRunShowsTheLaunchsOwnMainMenuWithItsDueRewardAfterTheLoadingScene) {
    LocalConfigServer server(R"({"crossPromoMode": false, "adPlacementPriorities": [],
        "crossPromo": {"crossPromoDetails": []}})");
    const int64_t firstLaunch = 1'700'000'000'000;
    // 25 hours are 90,000,000 ms, one hour more than a full day after the first launch.
    const int64_t dayAndAnHourLater = firstLaunch + 25LL * 3600 * 1000;
    LauncherRun run;
    // This short run leaves its data in the directory that the next run of the same `run` object
    // uses, so the next one starts as a return a day later.
    ASSERT_EQ(run.run("wait 0.1\n", {"--now-ms", std::to_string(firstLaunch)}).exitCode, 0);

    // The loading scene leaves after its 3 s wait; the menu's welcome voice lasts over a second.
    LauncherResult r = run.run("wait 1\n" + dumpLine(run, "loading") + "wait 3\n" + dumpLine(run, "menu"),
                               {"--now-ms", std::to_string(dayAndAnHourLater), "--config-server", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(count(r.trace, "\"Home Screen\""), 1u) << "one main menu was built";
    EXPECT_EQ(count(r.trace, "\"NN_setupLocalNotifications\""), 1u);
    // The search is on the file's raw text, so the spacing and the quoted "1" must match exactly.
    EXPECT_NE(run.dir().read("data/UserDefault.json").find(R"("DLB_CCDefaults_Key_UnlockIndex": "1")"),
              std::string::npos)
        << "one reward granted";

    // The first dump falls at 1 s, inside the loading scene's 3 s wait, and the second at about 4
    // s, when the menu has been up for roughly a second and its welcome voice is still playing.
    Dump loading(run.dir().read("loading.json")), menu(run.dir().read("menu.json"));
    ASSERT_TRUE(loading.ok() && menu.ok());
    EXPECT_EQ(loading.shown("LoadingScene"), 1);
    EXPECT_EQ(loading.shown("MainMenuScene"), 0);
    EXPECT_EQ(menu.shown("LoadingScene"), 0);
    EXPECT_EQ(menu.shown("MainMenuScene"), 1);
    EXPECT_EQ(menu.shown("DailyBonusMessage"), 1) << "the congratulation is on the menu shown";
    EXPECT_TRUE(menu.playsEffect("Sounds/welcome.wav")) << "the menu's motions start as it enters";
}

// The launch's banner request is the host's first random draw.
std::string firstBannerAnswer(const std::vector<std::string>& trace) {
    // The earliest banner callback decides; later ones are not looked at. "none" means the trace
    // holds no banner answer at all.
    for (const auto& line : trace) {
        if (line.find("\"callback\"") == std::string::npos) continue;
        if (line.find("\"bannerLoaded\"") != std::string::npos) return "loaded";
        if (line.find("\"bannerFailedToLoad\"") != std::string::npos) return "failed";
    }
    return "none";
}

TEST(LauncherAsDeviceTest, RandomAdsAnswerTheLaunchBannerBothWaysAmongSmallSeedsAndAlikeForOneSeed) {
    auto answerFor = [](int seed) {
        LauncherRun run;
        LauncherResult r = run.run("wait 1\n", {"--ads", "random", "--seed", std::to_string(seed)});
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a lambda returning
        // a string cannot do.
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return firstBannerAnswer(r.trace);
    };
    std::map<std::string, int> seedOf;
    // `emplace` keeps the first seed found for each answer: if seeds 1 and 2 load and 3 fails, the
    // map holds loaded with 1 and failed with 3.
    for (int seed = 1; seed <= 8; ++seed) seedOf.emplace(answerFor(seed), seed);
    EXPECT_EQ(seedOf.count("none"), 0u);
    EXPECT_EQ(seedOf.count("loaded"), 1u);
    EXPECT_EQ(seedOf.count("failed"), 1u);
    // Each seed kept is run a second time and must give the same answer again.
    for (const auto& [answer, seed] : seedOf) EXPECT_EQ(answerFor(seed), answer) << "seed " << seed;
}

}  // namespace
