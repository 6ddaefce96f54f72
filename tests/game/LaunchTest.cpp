/*
 * Starts the whole game headless and checks the state it comes up in: the first scene, the calls
 * it makes to the host, the music, the bonus list and the clean-up of the data folder. The
 * fixture's launch() does the start, so whatever a test needs beforehand, such as files, textures
 * or a changed setting, has to be in place before that call. Host calls are read back through
 * HostRecorder, whose drain() hands over the calls recorded so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "DailyBonus.h"
#include "GameApplication.h"
#include "HostRecorder.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TempDir.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/BackgroundWriter.h"

namespace {

class LaunchTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // recorder.
        ASSERT_TRUE(HostRecorder::start());
        // Throws away what was recorded before the test, so the order checked later comes from the
        // launch alone.
        HostRecorder::drain();
    }
};

TEST_F(LaunchTest, OpensOnTheMainMenuWhoseScreenNameGoesOutBeforeAnalyticsStarts) {
    launch();
    ASSERT_NE(running(), nullptr);
    ASSERT_EQ(running()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(running()->getChildren()[0].get()), nullptr);
    EXPECT_TRUE(running()->isRunning());

    auto calls = HostRecorder::drain();
    // Gives the index of a call in the record, or the record's size when the call is absent. That
    // is why both indexes are first checked against the size: a missing start call would otherwise
    // count as coming after the screen name.
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    auto screen = at("GASendScreenMeasure Home Screen");
    auto start = at(std::string("GAStartServices ") + BuildSettings::kAnalyticsTrackingId);
    ASSERT_LT(screen, static_cast<long>(calls.size()));
    ASSERT_LT(start, static_cast<long>(calls.size()));
    EXPECT_LT(screen, start);
}

TEST_F(LaunchTest, PicturesDecodedAheadAreTheTexturesTheMainMenuShows) {
    auto* cache = engine::TextureCache::getInstance();
    FirstScreenPictures ahead;
    // Has to come before launch(): the cache must already answer for these names, and the pointers
    // noted here are compared afterwards.
    ahead.handOver();
    std::vector<engine::Texture2D*> textures;
    for (const char* name : MainMenuScene::kFirstFramePictures) {
        textures.push_back(cache->getTextureForKey(name));
        ASSERT_NE(textures.back(), nullptr) << name;
    }
    launch();
    auto shown = all<engine::Sprite>(running());
    for (size_t i = 0; i < textures.size(); ++i) {
        SCOPED_TRACE(MainMenuScene::kFirstFramePictures[i]);
        // Comparing pointers, not contents, shows that the launch did not replace the texture by
        // decoding the picture again.
        EXPECT_EQ(cache->getTextureForKey(MainMenuScene::kFirstFramePictures[i]), textures[i]);
        EXPECT_TRUE(
            std::any_of(shown.begin(), shown.end(), [&](engine::Sprite* s) { return s->getTexture() == textures[i]; }));
    }
}

TEST_F(LaunchTest, SeedsTheBonusListWithHeelStrapAndDecorationForEachOfSixDays) {
    launch();
    std::vector<std::string> names;
    for (const auto& item : DailyBonus::dailyLoginBouns()->getBonusItemsList()) names.push_back(item->name);
    std::vector<std::string> expected;
    // Days run from 4 to 9 with heel, strap and decoration in turn, so the list has 18 names, from
    // heel_4 to decoration_9, and their order counts.
    for (int n = 4; n <= 9; ++n) {
        expected.push_back("heel_" + std::to_string(n));
        expected.push_back("straps_" + std::to_string(n));
        expected.push_back("decoration_" + std::to_string(n));
    }
    EXPECT_EQ(names, expected);
    for (const auto& item : DailyBonus::dailyLoginBouns()->getBonusItemsList()) EXPECT_TRUE(item->isLocked);
}

TEST_F(LaunchTest, EveryLaunchStartsWithSoundOnAndTheBackgroundMusic) {
    // Starts from the opposite value, so that a false afterwards is the work of the launch.
    game().isSoundMuted = true;
    launch();
    EXPECT_FALSE(game().isSoundMuted);
    EXPECT_EQ(audio().getMusicFile(), "Sounds/background_loop.wav");
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Playing);
    EXPECT_TRUE(audio().isMusicLooping());
}

// A kill during a save leaves its temporary file; the next launch removes
// those of its saves (as this build and the previous one named them), a
// planted link among them, and nothing else of the folder.
TEST_F(LaunchTest, RemovesTheTemporaryFilesOfSavesAKillCutShort) {
    TempDir outside;
    outside.write("victim.txt", "precious");
    const std::string data = dataDir() + "/";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the next line runs.
    auto write = [&data](const std::string& name) { std::ofstream(data + name) << "half"; };
    // Ours: today's names, then the previous build's.
    write("ads.data.tmp0a1b2c3d");
    write("Puzzle Party.png.tmpdeadbeef");
    // The link has a name the clean-up matches, while its target lies outside the data folder. The
    // link must go and the target must keep its text, which the last line checks.
    std::filesystem::create_symlink(outside.file("victim.txt"), data + "ads.data.tmp00ff00ff");
    write("UserDefault.json.tmpc0ffee00");
    write("ads.data.tmp");
    write("Puzzle Party.png.tmp");
    write("UserDefault.json.tmp-a1B2c3");
    // Not ours, though named like a temporary.
    write("notes.tmp");
    write("ads.data.tmp-mine");
    write("diary.txt.tmp0a1b2c3d");
    write("UserDefault.json.tmp-a1B2c");
    write("velloria.lock");
    engine::BackgroundWriter::getInstance()->waitForPending();

    launch();
    engine::BackgroundWriter::getInstance()->waitForPending();

    std::vector<std::string> left;
    // Looks only at names with ".tmp" in them and at the lock file, since a launch may leave other
    // files in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        if (entry.path().filename().string().find(".tmp") != std::string::npos ||
            entry.path().filename() == "velloria.lock")
            left.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted. The order is by byte value, which
    // puts the capital U before the small letters.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"UserDefault.json.tmp-a1B2c", "ads.data.tmp-mine",
                                              "diary.txt.tmp0a1b2c3d", "notes.tmp", "velloria.lock"}));
    EXPECT_EQ(outside.read("victim.txt"), "precious");
}

}  // namespace
