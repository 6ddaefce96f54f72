// The audio engine on a real device (the dummy driver where the machine has
// no sound card), with silent WAV files written by the test.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "audio/SoundMixer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

using engine::AudioEngine;
using engine::SoundMixer;
using MusicState = AudioEngine::MusicState;
namespace fs = std::filesystem;

namespace {

// 16-bit mono PCM silence.
void writeWav(const fs::path& path, double seconds) {
    const uint32_t rate = 8000;
    // A 0.05 s file has 400 samples, so 800 data bytes and a RIFF size of 836.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // agree with 16-bit mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Zero is the middle of the signed 16-bit range, so zero bytes are silence.
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Waits in real time, since the device plays in real time.
bool waitUntil(const std::function<bool()>& done, double seconds = 5.0) {
    Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    // The condition is tested before the deadline, so one that already holds returns at once, and
    // one that comes true during the last delay still counts.
    while (!done()) {
        if (SDL_GetTicks64() > deadline) return false;
        SDL_Delay(5);
    }
    return true;
}

// Sets (or, for null, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. The old value is copied, because a later setenv may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Runs at the end of the test body, before TearDown, so the variable holds only while the test
    // itself opens the device.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from being set to an empty string: the
    // first is unset again, the second is written back.
    std::optional<std::string> old_;
};

class AudioEngineTest : public ::testing::Test {
protected:
    // Writes the sounds once for the whole suite. The process id keeps test programs running at
    // the same time out of each other's directory.
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("velloria-audio-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "Sounds");
        writeWav(dir_ / "Sounds/short.wav", 0.05);
        writeWav(dir_ / "Sounds/other.wav", 0.05);
        writeWav(dir_ / "Sounds/long.wav", 10.0);
        writeWav(dir_ / "Sounds/medium.wav", 0.5);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // The engine is a singleton, so end() clears what earlier code may have left playing. The
    // search path lets the tests name files as "Sounds/...".
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.string()});
        audio().end();
    }
    void TearDown() override {
        audio().end();
        // Puts back what the test without a device switches off; otherwise the tests after it
        // would run without one too.
        audio().setDeviceAllowed(true);
        engine::FileUtils::getInstance()->reset();
    }

    static AudioEngine& audio() { return *AudioEngine::getInstance(); }
    // What the device plays, to hold against the account the engine keeps.
    static const SoundMixer& mixer() {
        const SoundMixer* m = mixerOf(audio());
        if (!m) throw std::logic_error("no audio device is open");
        return *m;
    }
    // Keeps the engine's order, so comparing with a list of ids checks the start order too.
    static std::vector<unsigned> playingIds() {
        std::vector<unsigned> ids;
        for (const auto& e : audio().getPlayingEffects()) ids.push_back(e.id);
        return ids;
    }

    // Static because SetUpTestSuite runs before any test object exists.
    static fs::path dir_;
};

fs::path AudioEngineTest::dir_;

TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeStop) {
    EXPECT_EQ(audio().getMusicState(), MusicState::Stopped);
    EXPECT_EQ(audio().getMusicFile(), "");

    audio().playBackgroundMusic("Sounds/long.wav", true);
    ASSERT_TRUE(audio().hasDevice());
    EXPECT_EQ(audio().getMusicFile(), "Sounds/long.wav");
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(mixer().isMusicPlaying());

    struct Step {
        const char* name;
        void (AudioEngine::*call)();
        MusicState expected;
    };
    // The steps run in order, each from the state the last one left. Repeated calls must change
    // nothing, and neither resume nor pause may bring stopped music back.
    const Step steps[] = {
        {"pause", &AudioEngine::pauseBackgroundMusic, MusicState::Paused},
        {"pause again", &AudioEngine::pauseBackgroundMusic, MusicState::Paused},
        {"resume", &AudioEngine::resumeBackgroundMusic, MusicState::Playing},
        {"resume again", &AudioEngine::resumeBackgroundMusic, MusicState::Playing},
        {"stop", &AudioEngine::stopBackgroundMusic, MusicState::Stopped},
        {"resume after stop", &AudioEngine::resumeBackgroundMusic, MusicState::Stopped},
        {"pause after stop", &AudioEngine::pauseBackgroundMusic, MusicState::Stopped},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        (audio().*s.call)();
        EXPECT_EQ(audio().getMusicState(), s.expected);
        // The two accounts differ on paused music: the engine says it is not playing, while the
        // mixer counts it as playing and paused at once.
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), s.expected == MusicState::Playing);
        // The mixer agrees with the account kept.
        EXPECT_EQ(mixer().isMusicPlaying(), s.expected != MusicState::Stopped);
        EXPECT_EQ(mixer().isMusicPaused(), s.expected == MusicState::Paused);
    }
    // Stopping keeps the file name; only the state changes.
    EXPECT_EQ(audio().getMusicFile(), "Sounds/long.wav");
}

TEST_F(AudioEngineTest, NewMusicReplacesPausedMusic) {
    audio().playBackgroundMusic("Sounds/long.wav", true);
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("Sounds/other.wav", true);
    EXPECT_EQ(audio().getMusicFile(), "Sounds/other.wav");
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
    // The pause belonged to the old music and must not hold back the new one.
    EXPECT_FALSE(mixer().isMusicPaused());
}

TEST_F(AudioEngineTest, OneShotMusicStopsWhenItEndsAndLoopedMusicGoesOn) {
    audio().playBackgroundMusic("Sounds/short.wav", false);
    ASSERT_TRUE(audio().hasDevice());
    // The file lasts 0.05 s, and the wait allows up to 5 s for a slow machine.
    EXPECT_TRUE(waitUntil([] { return audio().getMusicState() == MusicState::Stopped; }));

    audio().playBackgroundMusic("Sounds/short.wav", true);
    SDL_Delay(300);  // several times its length
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
}

TEST_F(AudioEngineTest, EffectIdsAreUniqueAndNeverReused) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(audio().playEffect("Sounds/long.wav"));
    audio().stopEffect(ids[1]);
    audio().stopAllEffects();
    ids.push_back(audio().playEffect("Sounds/short.wav"));
    // Ends the engine between two effects: if the counter started again here, the last id would
    // not be greater than the one before it.
    audio().end();  // a fresh start keeps counting
    ids.push_back(audio().playEffect("Sounds/short.wav", true));
    for (size_t i = 0; i < ids.size(); ++i) {
        // 0 is what playEffect returns on failure, so no effect that plays may have it.
        EXPECT_NE(ids[i], 0u);
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
}

TEST_F(AudioEngineTest, PlayingEffectsListsFilesAsGivenInStartOrder) {
    unsigned a = audio().playEffect("Sounds/long.wav");
    // Looped, so this short sound cannot end before the list is read.
    unsigned b = audio().playEffect("Sounds/short.wav", true);
    auto list = audio().getPlayingEffects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, a);
    EXPECT_EQ(list[0].file, "Sounds/long.wav");
    EXPECT_FALSE(list[0].loop);
    EXPECT_EQ(list[1].id, b);
    EXPECT_EQ(list[1].file, "Sounds/short.wav");
    EXPECT_TRUE(list[1].loop);
    EXPECT_EQ(mixer().playingChannels(), 2);
}

TEST_F(AudioEngineTest, OneShotEffectLeavesTheListWhenItEnds) {
    // Long enough to be caught playing on a loaded machine, short enough to wait for.
    unsigned longOne = audio().playEffect("Sounds/long.wav");
    unsigned id = audio().playEffect("Sounds/medium.wav");
    ASSERT_TRUE(audio().hasDevice());
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_TRUE(waitUntil([id] { return !audio().isEffectPlaying(id); }));
    EXPECT_EQ(playingIds(), std::vector<unsigned>{longOne});
}

// The ended effect's channel is the one the next effect gets: stopping the
// old id must not cut the new effect off.
TEST_F(AudioEngineTest, StoppingAnEndedEffectsIdStopsNothingElse) {
    unsigned ended = audio().playEffect("Sounds/short.wav");
    // Waits on the mixer and not on the engine's list, so the engine is not asked about the ended
    // effect before its channel is taken again.
    ASSERT_TRUE(waitUntil([] { return mixer().playingChannels() == 0; }));
    unsigned next = audio().playEffect("Sounds/short.wav", true);
    audio().stopEffect(ended);
    EXPECT_TRUE(audio().isEffectPlaying(next));
    EXPECT_EQ(mixer().playingChannels(), 1);
    // Neither 0, the id of a failed play, nor an id not yet given out may stop anything.
    audio().stopEffect(0);
    audio().stopEffect(next + 100);
    EXPECT_EQ(mixer().playingChannels(), 1);
}

TEST_F(AudioEngineTest, LoopedEffectsStayUntilStopped) {
    unsigned a = audio().playEffect("Sounds/short.wav", true);
    unsigned b = audio().playEffect("Sounds/other.wav", true);
    unsigned c = audio().playEffect("Sounds/short.wav", true);
    SDL_Delay(300);  // several times their length
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{a, b, c}));

    // Takes out the middle one, so the order of the others is checked as well.
    audio().stopEffect(b);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{a, c}));
    EXPECT_EQ(mixer().playingChannels(), 2);
    audio().stopAllEffects();
    EXPECT_TRUE(audio().getPlayingEffects().empty());
    EXPECT_EQ(mixer().playingChannels(), 0);
}

TEST_F(AudioEngineTest, MoreEffectsThanTheFirstChannelsStillPlay) {
    std::vector<unsigned> ids;
    // The mixer has to add channels while earlier effects play, and none of them may be cut off to
    // make room. Looping keeps all 40 alive until the check.
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect("Sounds/long.wav", true));
    EXPECT_EQ(playingIds(), ids);
    EXPECT_EQ(mixer().playingChannels(), 40);
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedNoOps) {
    audio().playBackgroundMusic("Sounds/long.wav", true);
    unsigned playing = audio().playEffect("Sounds/long.wav");
    // Captures from here on, so the messages found below come from the missing file and not from
    // the sounds started above.
    engine::LogCapture log;

    audio().playBackgroundMusic("Sounds/none.wav", true);
    EXPECT_EQ(audio().playEffect("Sounds/none.wav"), 0u);
    audio().preloadEffect("Sounds/none.wav");
    audio().unloadEffect("Sounds/none.wav");

    EXPECT_TRUE(log.contains("music Sounds/none.wav not found"));
    EXPECT_TRUE(log.contains("effect Sounds/none.wav not found"));
    // A missing file must not stop the music that is already playing or take over its name.
    EXPECT_EQ(audio().getMusicFile(), "Sounds/long.wav");
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
    EXPECT_EQ(playingIds(), std::vector<unsigned>{playing});
}

TEST_F(AudioEngineTest, AFileThatIsNoSoundIsALoggedNoOp) {
    // The file exists, so the search succeeds and loading fails, a different path from a missing
    // file. The temporary stream closes at the end of this statement, so the text is on disk
    // before it is played.
    std::ofstream(dir_ / "Sounds/broken.wav") << "not a sound";
    engine::LogCapture log;
    EXPECT_EQ(audio().playEffect("Sounds/broken.wav"), 0u);
    audio().playBackgroundMusic("Sounds/broken.wav");
    EXPECT_TRUE(log.contains("cannot load effect"));
    EXPECT_TRUE(log.contains("cannot load music"));
    EXPECT_EQ(audio().getMusicState(), MusicState::Stopped);
    EXPECT_TRUE(audio().getPlayingEffects().empty());
}

TEST_F(AudioEngineTest, UnloadingAnEffectStopsItsSoundsOnly) {
    audio().preloadEffect("Sounds/short.wav");
    audio().playEffect("Sounds/short.wav", true);
    // Started between two effects of the unloaded file, so unloading must pick out both of those
    // and leave this one.
    unsigned other = audio().playEffect("Sounds/other.wav", true);
    audio().playEffect("Sounds/short.wav", true);
    audio().unloadEffect("Sounds/short.wav");
    EXPECT_EQ(playingIds(), std::vector<unsigned>{other});
    EXPECT_EQ(mixer().playingChannels(), 1);
    // It loads again when played again.
    EXPECT_NE(audio().playEffect("Sounds/short.wav", true), 0u);
    // The other effect and the newly started one.
    EXPECT_EQ(mixer().playingChannels(), 2);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndReachTheMixer) {
    struct Case {
        float given;
        float kept;
        int mixer;
    };
    // A volume is first clamped to 0..1 and then scaled for the mixer: 0.5 becomes 64 and 0.25
    // becomes 32, while 1.5 is kept as 1.0 and -1 as 0. The last case stays in force for the check
    // after the loop.
    const Case cases[] = {{0.5f, 0.5f, 64}, {1.5f, 1.0f, SoundMixer::kMaxVolume}, {-1.0f, 0.0f, 0}, {0.25f, 0.25f, 32}};
    // Opens the device, without which mixer() would throw.
    audio().playBackgroundMusic("Sounds/long.wav", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        audio().setBackgroundMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.kept);
        EXPECT_EQ(mixer().musicVolume(), c.mixer);
        EXPECT_EQ(mixer().volume(0), c.mixer);
    }
    // Channels taken for more effects have the same volume.
    for (int i = 0; i < 40; ++i) audio().playEffect("Sounds/long.wav", true);
    // With 40 effects playing, channel 39 is the last one taken; it must have the 0.25 set by the
    // last case.
    EXPECT_EQ(mixer().volume(39), 32);
}

TEST_F(AudioEngineTest, VolumesSetBeforeTheDeviceOpensApplyWhenItDoes) {
    // SetUp has ended the engine, so there is no mixer to take these volumes yet. The engine must
    // remember them and pass them on when playEffect opens the device.
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.25f);
    audio().playEffect("Sounds/short.wav");
    ASSERT_TRUE(audio().hasDevice());
    EXPECT_EQ(mixer().musicVolume(), 64);
    EXPECT_EQ(mixer().volume(0), 32);
}

TEST_F(AudioEngineTest, AnUnknownDriverFallsBackToTheDummyDriver) {
    // Must come before the first play, because the driver is chosen when the device opens.
    ScopedEnv env("SDL_AUDIODRIVER", "alsa-nonexistent");
    engine::LogCapture log;
    unsigned id = audio().playEffect("Sounds/short.wav");
    EXPECT_TRUE(log.contains("using the dummy driver"));
    ASSERT_TRUE(audio().hasDevice());
    EXPECT_EQ(audio().getDriverName(), "dummy");
    EXPECT_TRUE(audio().isEffectPlaying(id));
    // The dummy driver makes no sound but still uses up the samples over time, so a one-shot
    // effect ends on it as well.
    EXPECT_TRUE(waitUntil([id] { return !audio().isEffectPlaying(id); }));
}

// As when the program opened SDL's audio itself before, on a driver whose
// device fails to open.
TEST_F(AudioEngineTest, AudioHeldElsewhereOnAFailingDriverStillFallsBack) {
    // Both variables are set before SDL's audio starts, since SDL picks its driver at that point.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "velloria-nonexistent");
    // SDL counts these calls, so the test holds audio open on its own account. The engine has to
    // change drivers even though the subsystem is already running.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    audio().playBackgroundMusic("Sounds/long.wav", true);
    EXPECT_TRUE(audio().hasDevice());
    EXPECT_EQ(audio().getDriverName(), "dummy");
    EXPECT_TRUE(mixer().isMusicPlaying());
    // Gives back the test's own hold on SDL's audio, to match the call above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(AudioEngineTest, WithTheDriverUnsetSomeDeviceOpens) {
    // A null value unsets the variable, so the driver depends on the machine; the test asks only
    // that there is one with a name.
    ScopedEnv env("SDL_AUDIODRIVER", nullptr);
    audio().playBackgroundMusic("Sounds/long.wav", true);
    EXPECT_TRUE(audio().hasDevice());
    EXPECT_FALSE(audio().getDriverName().empty());
    EXPECT_TRUE(mixer().isMusicPlaying());
}

TEST_F(AudioEngineTest, WithoutADeviceTheStateIsStillKept) {
    // Must precede the first play, which would open a device. From here on the test may not call
    // mixer(), which throws without one.
    audio().setDeviceAllowed(false);
    engine::LogCapture log;
    audio().playBackgroundMusic("Sounds/long.wav", true);
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_EQ(audio().getDriverName(), "");
    EXPECT_TRUE(log.contains("keeping state only"));
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
    audio().pauseBackgroundMusic();
    EXPECT_EQ(audio().getMusicState(), MusicState::Paused);
    audio().resumeBackgroundMusic();
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);

    unsigned once = audio().playEffect("Sounds/short.wav");
    unsigned looped = audio().playEffect("Sounds/short.wav", true);
    EXPECT_NE(once, 0u);
    EXPECT_GT(looped, once);
    // Without a device nothing would mark the end of a one-shot effect, so it gets an id but is
    // not listed. The looped one stays until it is stopped.
    EXPECT_EQ(playingIds(), std::vector<unsigned>{looped});
    // Files are still looked up without a device, so a missing one returns 0 here too.
    EXPECT_EQ(audio().playEffect("Sounds/none.wav"), 0u);
    audio().stopEffect(looped);
    EXPECT_TRUE(audio().getPlayingEffects().empty());
    audio().stopBackgroundMusic();
    EXPECT_EQ(audio().getMusicState(), MusicState::Stopped);
}

}  // namespace

namespace {

// On a time source, a one-shot effect plays exactly as long as its sound, whatever the device does.
TEST_F(AudioEngineTest, OnATimeSourceAnEffectLastsItsLengthInThatTime) {
    // Changes only when the test adds to it, so effects age by exact amounts and not with the
    // machine's speed.
    double now = 100.0;
    audio().setTimeSource([&] { return now; });
    unsigned shortId = audio().playEffect("Sounds/short.wav");
    unsigned longId = audio().playEffect("Sounds/long.wav");
    unsigned loopId = audio().playEffect("Sounds/short.wav", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the device has finished the short one
    // The device is done with the short sound, but no time has passed on the source, so the effect
    // still counts as playing.
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{shortId, longId, loopId}));
    // The two steps fall on either side of the 0.05 s length: at 0.049 the short effect is listed,
    // at 0.051 it is gone.
    now += 0.049;
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{shortId, longId, loopId}));
    now += 0.002;
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{longId, loopId}));
    // Now 10.051 s after the start, past the 10 s of the long sound. Only the loop, which has no
    // end, is left.
    now += 10.0;
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loopId}));
    audio().stopEffect(loopId);
    EXPECT_TRUE(playingIds().empty());
    // The source refers to the local variable now, so it must be removed before the test returns;
    // TearDown still calls the engine after that.
    audio().setTimeSource(nullptr);
}

}  // namespace
