// The game on a writable directory that fails it: read-only, or a full disk
// that refuses the first byte or fails part way through a file. Every durable
// write (the settings store on a first launch, a daily bonus grant, the
// privacy accept, the server document cache and a downloaded icon) logs the
// failure, leaves the saved file as it was and keeps what was earned in
// memory; the game plays on; once the fault has gone the next write saves it.

#include <SDL.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "DailyBonusMessage.h"
#include "FileOperation.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaPrivacyPolicyX.h"
#include "WritableFaults.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/storage/BackgroundWriter.h"

namespace {

namespace fs = std::filesystem;

// Each test here runs once per kind of fault and follows one path: set up a good state, inject the
// fault, act, check, lift the fault and write again. Files are written in the background, so a
// test settles before it looks at the log or at the bytes on disk. The fixture holds the fault as
// an object that lasts until it is lifted, and captures the log for the whole test. Memory, saved
// file and leftover temporary files are checked apart, because a failed write must affect none of
// them.
constexpr int64_t kDay = DailyBonus::kMillisPerDay;

enum class DirectoryFault { ReadOnly, FullAtTheFirstByte, FullPartWay };

// The result becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores.
std::string nameOf(DirectoryFault f) {
    switch (f) {
        case DirectoryFault::ReadOnly:
            return "ReadOnly";
        case DirectoryFault::FullAtTheFirstByte:
            return "FullAtTheFirstByte";
        case DirectoryFault::FullPartWay:
            return "FullPartWay";
    }
    // Reached by none of the three values; it gives the function a result on every path.
    return "?";
}

engine::Settings& settings() { return *engine::Settings::getInstance(); }

bool isJsonObject(const std::string& text) {
    // Text cut short gives a null root. Jansson treats null as no object and ignores it on
    // release, so broken text simply returns false.
    json_t* root = json_loadb(text.data(), text.size(), 0, nullptr);
    bool object = json_is_object(root);
    json_decref(root);
    return object;
}

class WritableDirectoryFaultTest : public ScreenFixture, public ::testing::WithParamInterface<DirectoryFault> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Capturing starts after the base set-up, so the lines logged by it are not in the log.
        log_ = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // Comes first so that the rest of the tear-down meets a directory that works, even when a
        // test stopped before its own lift.
        lift();
        // The icon test installs a transport that refers to its local variables, so it must not
        // stay in place for a later test.
        engine::HttpClient::getInstance()->setTransportForTesting(nullptr);
        engine::HttpClient::getInstance()->shutdown();
        log_.reset();
        ScreenFixture::TearDown();
    }

    // The fault comes after every write already asked for has landed.
    void inject() {
        // A write still waiting here would meet the fault and change both the log and the file the
        // test compares with.
        settle();
        switch (GetParam()) {
            case DirectoryFault::ReadOnly:
                readOnly_ = std::make_unique<ReadOnlyDirectory>(dataDir());
                // Some accounts can write despite the permissions. The test would then check
                // nothing, so this is reported as a failure.
                ASSERT_TRUE(readOnly_->active()) << "the directory could not be made read-only here";
                break;
            case DirectoryFault::FullAtTheFirstByte:
            case DirectoryFault::FullPartWay:
                // The two disk faults differ only in the limit: 0 refuses the first byte, 64 lets
                // the start of a longer file through.
                full_ = std::make_unique<DiskFull>(GetParam() == DirectoryFault::FullPartWay ? 64 : 0);
                ASSERT_TRUE(full_->active());
                break;
        }
        // From here on the log holds only what happened under the fault, so a match cannot come
        // from the set-up.
        log_->clear();
    }
    // Destroying the object ends its fault. Resetting an empty pointer does nothing, so the
    // tear-down may call this again after a test has.
    void lift() {
        readOnly_.reset();
        full_.reset();
    }

    std::string fileBytes(const std::string& name) const {
        std::error_code ec;
        // A missing file and an unreadable one give different marks, so a failed comparison tells
        // them apart. The error code keeps exists() from throwing.
        if (!fs::exists(dataDir() + "/" + name, ec)) return "<none>";
        return engine::FileUtils::getInstance()->getFileData(dataDir() + "/" + name).value_or("<unreadable>");
    }
    std::string savedSettings() const { return fileBytes(engine::Settings::kFileName); }
    // Leftovers of a write that failed.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        std::error_code ec;
        // If the directory cannot be opened, the error code makes the loop run zero times instead
        // of throwing.
        for (const auto& entry : fs::directory_iterator(dataDir(), ec)) {
            std::string name = entry.path().filename().string();
            // Matches the mark anywhere in the name, so text before or after it does not hide a
            // leftover.
            if (name.find(".tmp") != std::string::npos) found.push_back(name);
        }
        return found;
    }
    // Files reach the disk on the background writer: waits for it and takes its log lines.
    static void settle() {
        TovlaHTTPServiceX::waitForIconSaves();
        engine::BackgroundWriter::getInstance()->waitForPending();
    }
    bool logged(const std::string& text) const { return log_->contains(text); }
    std::string logText() const { return ::testing::PrintToString(log_->lines()); }

    // The frame loop goes on: game time moves by the frames driven and a scene runs.
    void expectFramesRun(double seconds) {
        double before = director().getTotalTime();
        wait(seconds);
        // Game time must move by what was asked, almost exactly: a write that held up or skipped
        // frames would show here.
        EXPECT_NEAR(director().getTotalTime() - before, seconds, 1e-6);
        EXPECT_NE(running(), nullptr);
    }
    // The main menu's play button leads to the character selection.
    void playOn() {
        ASSERT_NE(first<MainMenuScene>(running()), nullptr);
        engine::MenuItemSprite* play = button(running(), "0_MainMenuScene/button_play.png");
        ASSERT_NE(play, nullptr);
        tap(play);
        wait(1.0);
        EXPECT_NE(first<CharacterSelectionScene>(running()), nullptr);
    }
    // Another visit of the main menu, as its home button makes one.
    void visitTheMenu() {
        // The tests call this after lifting the fault, because a visit of the menu makes the
        // settings save again.
        director().replaceScene(MainMenuScene::scene());
        wait(0.6);
        ASSERT_NE(first<MainMenuScene>(running()), nullptr);
    }

    std::unique_ptr<engine::LogCapture> log_;

private:
    std::unique_ptr<ReadOnlyDirectory> readOnly_;
    std::unique_ptr<DiskFull> full_;
};

TEST_P(WritableDirectoryFaultTest, AFirstLaunchPlaysAndItsSettingsAreSavedOnceTheDirectoryWorks) {
    // Before the first launch, so there is no settings file yet and the very first save meets the
    // fault.
    inject();
    launch();
    settle();
    EXPECT_TRUE(logged("Settings: could not save " + settings().getFilePath())) << logText();
    // A first flush small enough to fit under the part-way limit gets through whole.
    const std::string saved = savedSettings();
    // With the limit of 64, a first file of 50 bytes would fit and must then be a whole JSON
    // object, while one of 90 bytes must leave no file at all.
    if (GetParam() == DirectoryFault::FullPartWay && saved != "<none>")
        EXPECT_TRUE(isJsonObject(saved)) << saved;
    else
        EXPECT_EQ(saved, "<none>");
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    // Read from memory: the launch did its work although nothing of it could be saved.
    EXPECT_TRUE(settings().getBoolForKey("isAfterFirstSession", false));
    const std::string firstLaunch = settings().getStringForKey(DailyBonus::kLastOpenedKey);
    EXPECT_EQ(firstLaunch, std::to_string(kStartMillis));
    expectFramesRun(1.0);
    playOn();

    lift();
    visitTheMenu();
    // Reads the file again; without this the two checks below could pass on the values still held
    // in memory.
    settings().reload();
    EXPECT_TRUE(settings().getBoolForKey("isAfterFirstSession", false));
    EXPECT_EQ(settings().getStringForKey(DailyBonus::kLastOpenedKey), firstLaunch);
}

TEST_P(WritableDirectoryFaultTest, ADailyBonusGrantIsKeptAndTheNextMenuVisitSavesIt) {
    launch();
    settle();
    const std::string before = savedSettings();
    // The comparison further down means something only if the first launch really saved its date.
    ASSERT_NE(before.find(DailyBonus::kLastOpenedKey), std::string::npos) << before;
    // One day on, the relaunch has a bonus to grant, and the fault is already there when it tries
    // to save it.
    clock().advance(kDay);
    inject();
    relaunch();
    settle();

    // Granted and shown, though not saved.
    const auto& rewards = DailyBonus::dailyLoginBouns()->getBonusItemsList();
    ASSERT_FALSE(rewards.empty());
    EXPECT_FALSE(rewards[0]->isLocked);
    // The second reward stays locked: one day grants one reward, and the failed save does not
    // grant it twice.
    EXPECT_TRUE(rewards[1]->isLocked);
    auto* message = first<DailyBonusMessage>(running());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(logged("Settings: could not save")) << logText();
    // Compared byte for byte, so a file cut short or partly rewritten fails as well as a new one.
    EXPECT_EQ(savedSettings(), before);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(settings().getStringForKey(DailyBonus::kUnlockIndexKey), "1");
    // The date in memory has moved on by the day, while the file still holds the earlier one.
    EXPECT_EQ(settings().getStringForKey(DailyBonus::kLastOpenedKey), std::to_string(kStartMillis + kDay));

    expectFramesRun(1.0);
    engine::MenuItemSprite* ok = button(message, "DailyBonus/Popup/okay.png");
    ASSERT_NE(ok, nullptr);
    tap(ok);
    wait(0.5);
    EXPECT_EQ(first<DailyBonusMessage>(running()), nullptr);
    playOn();

    // The same day: nothing more is due, and the visit's save carries the grant.
    lift();
    visitTheMenu();
    EXPECT_EQ(first<DailyBonusMessage>(running()), nullptr);
    // A start from the old file would find a date one day behind the clock and grant again. No
    // message and an index still at 1 show that the visit saved the grant.
    relaunch();
    EXPECT_EQ(first<DailyBonusMessage>(running()), nullptr);
    EXPECT_EQ(settings().getStringForKey(DailyBonus::kUnlockIndexKey), "1");
    EXPECT_EQ(settings().getStringForKey(DailyBonus::kLastOpenedKey), std::to_string(kStartMillis + kDay));
    EXPECT_FALSE(DailyBonus::dailyLoginBouns()->getBonusItemsList()[0]->isLocked);
    EXPECT_TRUE(DailyBonus::dailyLoginBouns()->getBonusItemsList()[1]->isLocked);
}

TEST_P(WritableDirectoryFaultTest, ThePrivacyAcceptHoldsForTheRunAndTheNextSaveKeepsIt) {
    launch();
    frames(1);
    settle();
    const std::string before = savedSettings();
    TovlaPrivacyPolicyX::showPrivacyPolicy(running());
    auto* panel = first<TovlaPrivacyPolicyX>(running());
    ASSERT_NE(panel, nullptr);
    // The panel is left to arrive before it is accepted, so the accept does not cut into its
    // slide.
    wait(TovlaPrivacyPolicyX::kSlideInSeconds);

    // Only now, with the panel open, so that the first write to meet the fault is the one made by
    // the accept.
    inject();
    panel->okayBtnCallback(nullptr);
    settle();
    EXPECT_TRUE(logged("Settings: could not save")) << logText();
    EXPECT_EQ(savedSettings(), before);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_TRUE(settings().getBoolForKey(TovlaPrivacyPolicyX::kAcceptedKey, false));
    // The half second beyond the slide gives the panel time to be removed before the next check
    // looks for it.
    expectFramesRun(TovlaPrivacyPolicyX::kSlideOutSeconds + 0.5);
    EXPECT_EQ(first<TovlaPrivacyPolicyX>(running()), nullptr);
    // Not asked again in this run.
    TovlaPrivacyPolicyX::showPrivacyPolicy(running());
    EXPECT_EQ(first<TovlaPrivacyPolicyX>(running()), nullptr);
    playOn();

    lift();
    // The accept is not repeated: the save made by this visit has to carry it from memory to the
    // file.
    visitTheMenu();
    relaunch();
    EXPECT_TRUE(settings().getBoolForKey(TovlaPrivacyPolicyX::kAcceptedKey, false));
    TovlaPrivacyPolicyX::showPrivacyPolicy(running());
    // After the relaunch the saved accept alone must keep the panel from opening.
    EXPECT_EQ(first<TovlaPrivacyPolicyX>(running()), nullptr);
}

TEST_P(WritableDirectoryFaultTest, TheServerDocumentCacheKeepsTheLastDocument) {
    // The two documents differ in one word of equal length, so only their content tells them
    // apart. Each has 80 bytes, more than the limit of 64, so the part-way fault strikes inside
    // the file.
    const std::string last = R"({"adPlacementPriorities":[],"crossPromo":{"crossPromoDetails":[]},"note":"last"})";
    const std::string next = R"({"adPlacementPriorities":[],"crossPromo":{"crossPromoDetails":[]},"note":"next"})";
    FileOperation::saveToFile(last);
    settle();
    ASSERT_EQ(fileBytes("ads.data"), last);

    inject();
    FileOperation::saveToFile(next);
    settle();
    EXPECT_TRUE(logged("can not create file " + FileOperation::getFilePath())) << logText();
    EXPECT_EQ(fileBytes("ads.data"), last);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    // The game's own reader must also get the earlier document, not only the bytes on disk.
    EXPECT_EQ(FileOperation::readFile(), last);
    launch();
    expectFramesRun(1.0);
    playOn();

    lift();
    // The document is handed over again, so this checks that a new save works, not that the failed
    // one is repeated.
    FileOperation::saveToFile(next);
    settle();
    EXPECT_EQ(fileBytes("ads.data"), next);
}

// A PNG of one colour, as a server would send an icon.
std::string iconBytes(uint8_t red, const std::string& scratch) {
    engine::Pixels s(96, 96);
    // Packs one word per pixel with the alpha on top and the red in bits 16 to 23: a red of 10
    // gives 0xFF0A28C8.
    std::ranges::fill(s.words(), 0xFF000000u | uint32_t{red} << 16 | 40u << 8 | 200u);
    if (!engine::Image::savePng(s, scratch, false)) return "";
    std::string bytes = engine::FileUtils::getInstance()->getFileData(scratch).value_or("");
    std::remove(scratch.c_str());
    return bytes;
}

// The red of an icon's first pixel, -1 when it is not a whole picture.
int iconRed(const std::string& path) {
    engine::Ptr<engine::Image> image = engine::Image::create();
    // The width must match the 96 used above. The result -1 can never equal a red, which lies
    // between 0 and 255.
    if (!image->initWithImageFile(path) || image->getWidth() != 96) return -1;
    return (image->getPixels().at(0, 0) >> 16) & 0xFF;
}

TEST_P(WritableDirectoryFaultTest, ADownloadedIconThatCannotBeSavedLeavesTheEarlierOne) {
    // Lies beside the data directory, not in it, so the scratch picture is never among the files
    // that the test inspects.
    const std::string scratch = dataDir() + "-icon.png";
    std::string serving = iconBytes(10, scratch);
    ASSERT_FALSE(serving.empty());
    // Answers every request in place of the network. It holds serving by reference, so a new value
    // there changes what the next download receives.
    engine::HttpClient::getInstance()->setTransportForTesting([&](const engine::HttpRequest&) {
        return engine::HttpOutcome{true, 200, serving, ""};
    });
    engine::Ptr<TovlaHTTPServiceX> service = TovlaHTTPServiceX::create();
    auto download = [&] {
        service->downLoadImageWithParams("http://127.0.0.1:9/icons/puzzle.png", "Puzzle Party");
        // Results are handed over on the main thread's queue, which no frame loop runs here, so it
        // is pumped by hand. The limit of 2000 rounds, each sleeping about a millisecond, ends a
        // download that hangs.
        for (int i = 0; i < 2000 && engine::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            director().getScheduler().runMainThreadQueue();
            if (engine::HttpClient::getInstance()->getPendingCount() > 0) SDL_Delay(1);
        }
        ASSERT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
        // The request being finished does not mean that the icon is on disk; its save runs in the
        // background.
        settle();
    };
    const std::string icon = dataDir() + "/Puzzle Party.png";
    download();
    // Proves that a good icon is in place, so there is an earlier one to lose.
    ASSERT_EQ(iconRed(icon), 10);
    const std::string before = fileBytes("Puzzle Party.png");
    // Made before the fault, since this picture is written to the disk too.
    serving = iconBytes(20, scratch);

    launch();
    inject();
    download();
    EXPECT_TRUE(logged("Image saved unsuccessfully")) << logText();
    // Both messages are checked, so a failure that is also reported as a success does not pass.
    EXPECT_FALSE(logged("Image saved successfully")) << logText();
    EXPECT_EQ(fileBytes("Puzzle Party.png"), before);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    expectFramesRun(1.0);
    playOn();

    lift();
    download();
    // Red 20 and not 10: the new picture has replaced the earlier one as a whole.
    EXPECT_EQ(iconRed(icon), 20);
}

INSTANTIATE_TEST_SUITE_P(Faults, WritableDirectoryFaultTest,
                         ::testing::Values(DirectoryFault::ReadOnly, DirectoryFault::FullAtTheFirstByte,
                                           DirectoryFault::FullPartWay),
                         [](const ::testing::TestParamInfo<DirectoryFault>& info) { return nameOf(info.param); });

}  // namespace
