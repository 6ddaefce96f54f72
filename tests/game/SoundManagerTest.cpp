/*
 * Checks which sounds the sound manager starts, stops and holds back, by reading the state of the
 * audio engine beneath it. Effects are followed by the id that the play calls return, while music
 * is a single track with a file and a state. Voice lines share one place: a new line cuts the old
 * one off, and a guidance line waits for that place to become free. Both objects are shared
 * instances, so the fixture silences them before each test, and the waiting tests run frames to
 * let lines end and guidance begin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "SoundManager.h"
#include "engine/audio/AudioEngine.h"

namespace {

using engine::AudioEngine;

class SoundManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
    }
    AudioEngine& audio() { return *AudioEngine::getInstance(); }
    SoundManager& sounds() { return *SoundManager::sharedSoundManager(); }
    // Frames until `done` holds, at most `seconds` of them; whether it held.
    bool framesUntil(const std::function<bool()>& done, double seconds) {
        // Checks before running a frame, so a condition that already holds costs none. With 5.0
        // seconds there are up to 300 checks, each followed by a frame, and the last return looks
        // once more after the final frame.
        for (int left = static_cast<int>(seconds * 60); left > 0; --left) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    bool isPlaying(const std::string& file) {
        auto effects = audio().getPlayingEffects();
        return std::any_of(effects.begin(), effects.end(), [&](const auto& e) { return e.file == file; });
    }
    // Returns a pointer to one static copy, not to the engine's own entry. The next lookup that
    // finds an effect overwrites it, so read the fields before looking up another id. Null means
    // the effect is no longer playing.
    const AudioEngine::PlayingEffect* playing(unsigned id) {
        static AudioEngine::PlayingEffect found;
        for (const auto& e : audio().getPlayingEffects())
            if (e.id == id) return &(found = e);
        return nullptr;
    }
};

TEST_F(SoundManagerTest, EveryEffectPlaysItsFileWithItsLoopFlag) {
    // The sounds are held as functions, so each one starts in its own turn of the loop and not
    // while the table is being built. Only cream and shower are expected to loop.
    struct Case {
        std::function<unsigned()> play;
        const char* file;
        bool loop;
    } cases[] = {
        {[&] { return sounds().playButtonClick(); }, "Sounds/click.wav", false},
        {[&] { return sounds().playSpring(); }, "Sounds/spring.wav", false},
        {[&] { return sounds().playShimmerSound(); }, "Sounds/shimmer.wav", false},
        {[&] { return sounds().playCamera(); }, "Sounds/camera.wav", false},
        {[&] { return sounds().playItemDrop(); }, "Sounds/item_drop.wav", false},
        {[&] { return sounds().playCream(); }, "Sounds/cream.wav", true},
        {[&] { return sounds().playShower(); }, "Sounds/shower.wav", true},
        {[&] { return sounds().playSoap(); }, "Sounds/soap.wav", false},
        {[&] { return sounds().playRazor(); }, "Sounds/razor.wav", false},
        {[&] { return sounds().playSpong(); }, "Sounds/sponge.wav", false},
        {[&] { return sounds().playScrub(); }, "Sounds/scrub.wav", false},
        {[&] { return sounds().playSelect(); }, "Sounds/select.wav", false},
        {[&] { return sounds().playWelcome(); }, "Sounds/welcome.wav", false},
        {[&] { return sounds().playVoiceOver("Sounds/vo_cream.wav"); }, "Sounds/vo_cream.wav", false},
    };
    for (const auto& c : cases) {
        unsigned id = c.play();
        ASSERT_NE(id, 0u) << c.file;
        const auto* e = playing(id);
        ASSERT_NE(e, nullptr) << c.file;
        EXPECT_EQ(e->file, c.file);
        EXPECT_EQ(e->loop, c.loop) << c.file;
        // Stops the effect by its id, so the looping ones do not run on into the next rows.
        audio().stopEffect(id);
    }
}

TEST_F(SoundManagerTest, MusicTracksLoopAndPauseAndResume) {
    sounds().playBackgroundMusic();
    EXPECT_EQ(audio().getMusicFile(), "Sounds/background_loop.wav");
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Playing);
    sounds().pauseBackgroundMusic();
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Paused);
    sounds().resumeBackgroundMusic();
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Playing);
    // Started while the first track is still playing: the engine reports one music file, and it
    // must now be the new one.
    sounds().playEndSceneMusic();
    EXPECT_EQ(audio().getMusicFile(), "Sounds/end_scene_bgm.wav");
    EXPECT_TRUE(audio().isMusicLooping());
}

TEST_F(SoundManagerTest, ANewVoiceLineCutsTheOldOneAndTheClickDoesNot) {
    unsigned voice = sounds().playVoiceOver("Sounds/vo_razor.wav");
    unsigned click = sounds().playButtonClick();
    EXPECT_NE(playing(voice), nullptr);
    // The welcome counts as a voice line, so it ends the razor line. The click was started in
    // between and plays on, which shows that only the voice place is cleared and not every effect.
    unsigned welcome = sounds().playWelcome();
    EXPECT_EQ(playing(voice), nullptr);
    EXPECT_NE(playing(click), nullptr);
    EXPECT_NE(playing(welcome), nullptr);
    EXPECT_EQ(sounds().voiceEffectId, welcome);
}

// A guidance line never cuts a voice line off: it waits for the one playing,
// then becomes the voice line that the next one cuts off.
TEST_F(SoundManagerTest, AGuidanceLineWaitsForTheVoiceLineThenTakesItsPlace) {
    runScene();
    unsigned select = sounds().playVoiceOver("Sounds/vo_select_heel.wav");
    unsigned click = sounds().playButtonClick();
    // Zero here means that the line is waiting: no effect has been started yet, so there is no id
    // to return.
    EXPECT_EQ(sounds().playGuidance("Sounds/vo_bonus_board.wav"), 0u);
    frames(2);
    EXPECT_NE(playing(select), nullptr) << "waits, the line plays on";
    EXPECT_FALSE(isPlaying("Sounds/vo_bonus_board.wav"));

    ASSERT_TRUE(framesUntil([&] { return playing(select) == nullptr; }, 5.0));
    // The frame in which the voice line is found to be over does not start the guidance yet; it
    // takes one more. Checking on both sides of that frame pins down the order.
    EXPECT_FALSE(isPlaying("Sounds/vo_bonus_board.wav")) << "not before the line is over";
    frames(1);
    EXPECT_EQ(playing(click), nullptr);
    ASSERT_TRUE(isPlaying("Sounds/vo_bonus_board.wav")) << "the frame after it";
    // The play call returned zero, so the id of the line that started later can only be read from
    // the manager.
    const unsigned guidance = sounds().voiceEffectId;
    EXPECT_EQ(playing(guidance)->file, "Sounds/vo_bonus_board.wav");

    sounds().playVoiceOver("Sounds/vo_cream.wav");
    EXPECT_EQ(playing(guidance), nullptr) << "the next voice line cuts it off";
}

TEST_F(SoundManagerTest, AGuidanceLinePlaysAtOnceWhenNoVoiceLinePlays) {
    runScene();
    sounds().playButtonClick();  // an effect is no voice line
    unsigned id = sounds().playGuidance("Sounds/vo_guide_spa.wav");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sounds().voiceEffectId, id);
    EXPECT_EQ(playing(id)->file, "Sounds/vo_guide_spa.wav");
}

// A voice line started while the guidance waits has answered the moment: the
// guidance is dropped. A newer guidance line waits in place of the older one.
TEST_F(SoundManagerTest, AWaitingGuidanceLineGivesWayToNewerLines) {
    runScene();
    sounds().playWelcome();
    sounds().playGuidance("Sounds/vo_bonus_board.wav");
    sounds().playGuidance("Sounds/vo_bonus_heel.wav");
    // The welcome ends first, then the newer of the two waiting lines starts. Had they been
    // queued, the board line would have come before the heel line.
    ASSERT_TRUE(framesUntil([&] { return isPlaying("Sounds/vo_bonus_heel.wav"); }, 5.0));
    EXPECT_FALSE(isPlaying("Sounds/welcome.wav"));
    EXPECT_FALSE(isPlaying("Sounds/vo_bonus_board.wav"));

    // The heel line is still playing, so this one has to wait. The razor line then cuts the heel
    // line off and also discards the waiting one.
    sounds().playGuidance("Sounds/vo_guide_spa_done.wav");
    unsigned tool = sounds().playVoiceOver("Sounds/vo_razor.wav");
    // Long enough for the razor line to end. A guidance line that was still waiting would start
    // after it and show up in the checks below.
    wait(6.0);
    EXPECT_EQ(playing(tool), nullptr);
    EXPECT_FALSE(isPlaying("Sounds/vo_guide_spa_done.wav"));
    EXPECT_TRUE(audio().getPlayingEffects().empty());
}

// Two loops and two single sounds play together, so a stop that hit the wrong effect or all of
// them would be noticed. Soap is never stopped and must outlast the other three.
TEST_F(SoundManagerTest, EachStopEndsExactlyTheEffectItStarted) {
    unsigned cream = sounds().playCream();
    unsigned shower = sounds().playShower();
    unsigned razor = sounds().playRazor();
    unsigned soap = sounds().playSoap();
    sounds().stopShower();
    EXPECT_EQ(playing(shower), nullptr);
    EXPECT_NE(playing(cream), nullptr);
    EXPECT_NE(playing(razor), nullptr);
    sounds().stopCream();
    sounds().stopRazor();
    EXPECT_EQ(playing(cream), nullptr);
    EXPECT_EQ(playing(razor), nullptr);
    EXPECT_NE(playing(soap), nullptr);
}

}  // namespace
