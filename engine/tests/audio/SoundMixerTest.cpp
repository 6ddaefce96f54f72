// The mixer's arithmetic, its channels and its music, mixed by hand without a
// device, and the conversion of WAV files into its format.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "audio/SoundMixer.h"

using engine::SoundMixer;
using Samples = std::vector<int16_t>;

namespace {

// 16-bit PCM.
std::string wavBytes(int rate, int channels, const Samples& samples) {
    // Numbers are appended in the host's own byte order, which is the little-endian order of a WAV
    // file only on a little-endian machine.
    std::string out;
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own tag and length field: 4 bytes of WAVE, 24 of the fmt chunk
    // and 8 of the data chunk's header make 36. Six samples are 12 data bytes, so 48 is written
    // here.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, followed by bytes per frame: 22050 Hz in mono gives 44100 and 2, the same
    // rate in stereo 88200 and 4.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return out;
}

// A sine at the given fraction of full scale, the same on every channel.
Samples tone(int rate, int channels, int frames, double amplitude, double hertz = 440) {
    Samples out;
    for (int f = 0; f < frames; ++f) {
        auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * f / rate)));
        // One value repeated for each channel makes an interleaved frame, so the result holds
        // frames * channels samples.
        out.insert(out.end(), static_cast<size_t>(channels), v);
    }
    return out;
}

// The squares are summed as doubles, since two full-scale samples squared already come close to
// the limit of a 32-bit int. No samples count as silence, which avoids dividing by zero.
double rms(const Samples& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

std::shared_ptr<const SoundMixer::Sound> soundOf(Samples samples) {
    return std::make_shared<const SoundMixer::Sound>(SoundMixer::Sound{std::move(samples)});
}

class SoundMixerTest : public ::testing::Test {
protected:
    static constexpr int kChannels = 8;

    // The list is static and outlives each test's fixture object, so reports left by an earlier
    // test have to be dropped here.
    void SetUp() override { finished_.clear(); }

    // The size counts samples, not frames: mixed(4) takes the mixer two stereo frames further, and
    // the next call goes on from there.
    Samples mixed(size_t samples) {
        Samples out(samples, 1234);  // what was there before is overwritten
        mixer_.mix(out);
        return out;
    }
    // Music in the mix's own format, which the stream passes through unchanged.
    std::string musicFile(const Samples& samples) {
        // The name is the same on every call, so a second call replaces the file behind a path
        // handed out earlier. The preloading test depends on this.
        dir_.write("music.wav", wavBytes(SoundMixer::kRate, 2, samples));
        return dir_.file("music.wav");
    }

    // Being static, it can be handed to the mixer without an object, and so the list it fills must
    // be static too.
    static void onFinished(int channel) { finished_.push_back(channel); }

    static std::vector<int> finished_;
    // Declared before the mixer and therefore destroyed after it, so the mixer is gone before the
    // directory its music was read from.
    TempDir dir_;
    // Without look-ahead, what is mixed comes out in the same call.
    SoundMixer mixer_{kChannels, onFinished, 0};
};

std::vector<int> SoundMixerTest::finished_;

// --- arithmetic

TEST(MixingTest, SamplesAreScaledByTheirVolumeAndTheSumIsLimitedOnce) {
    struct Input {
        int16_t sample;
        int volume;
    };
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        int16_t expected;
    };
    // Volume counts in 128ths: 20000 at 64 becomes 20000 * 64 / 128 = 10000. In the last case the
    // sum passes through 60000 before it returns to 30000, so a limit applied after each input
    // would give another result.
    const Case cases[] = {
        {"full volume leaves a sample as it is", {{-12345, 128}}, -12345},
        {"half volume halves it", {{20000, 64}}, 10000},
        {"half volume halves a negative one", {{-20000, 64}}, -10000},
        {"no volume is silence", {{32767, 0}}, 0},
        // Gains round down, so a peak lands just under the ceiling.
        {"a full-scale sample comes down to the ceiling", {{32767, 128}}, SoundMixer::kCeiling - 1},
        {"two loud ones come down to the ceiling", {{30000, 128}, {30000, 128}}, SoundMixer::kCeiling - 1},
        {"two loud negative ones too", {{-30000, 128}, {-30000, 128}}, -(SoundMixer::kCeiling - 1)},
        {"a sum back in range is not limited on the way", {{30000, 128}, {30000, 128}, {-30000, 128}}, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two entries make one stereo frame. The sum is 32 bits wide, so 30000 + 30000 fits where
        // 16 bits would overflow.
        std::vector<int32_t> sum(2, 0);
        for (const auto& in : c.inputs)
            engine::mixing::accumulate(sum, std::vector<int16_t>{in.sample, in.sample}, in.volume);
        // A look-ahead of 0 lets the single frame come out of the same call. The limiter is made
        // anew for each case, so a gain lowered by a loud case is not still recovering in the next
        // one.
        engine::PeakLimiter limiter(0, SoundMixer::kReleaseFrames, SoundMixer::kCeiling);
        Samples out(2);
        limiter.process(sum, out);
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[1], c.expected);
    }
}

// --- effects

TEST_F(SoundMixerTest, NothingPlayingMixesSilence) { EXPECT_EQ(mixed(8), Samples(8, 0)); }

// First frame: 1000 at full volume plus 3000 * 64 / 128 = 1500 gives 2500. Second frame: 30000 +
// 15000 = 45000, which is more than a 16-bit sample can hold.
TEST_F(SoundMixerTest, ChannelsAreAddedEachAtItsOwnVolume) {
    mixer_.play(0, soundOf({1000, -1000, 30000, -30000}), false);
    mixer_.play(5, soundOf({3000, -3000, 30000, -30000}), false);
    mixer_.setVolume(5, 64);
    EXPECT_EQ(mixer_.volume(0), SoundMixer::kMaxVolume);
    const Samples out = mixed(4);
    EXPECT_EQ(out[0], 2500);
    EXPECT_EQ(out[1], -2500);
    // 45000 over the ceiling: the gain falls to it, rounded towards zero.
    EXPECT_NEAR(out[2], SoundMixer::kCeiling, 1);
    EXPECT_NEAR(out[3], -SoundMixer::kCeiling, 1);
}

TEST_F(SoundMixerTest, VolumeForAllChannelsReachesEachAndIsClamped) {
    struct Case {
        int given;
        int kept;
    };
    // One value inside the range, one above and one below it: 500 is kept as the maximum and -3 as
    // 0. The music volume is held to the same range.
    for (const Case& c : {Case{32, 32}, Case{500, SoundMixer::kMaxVolume}, Case{-3, 0}}) {
        SCOPED_TRACE(c.given);
        mixer_.setVolume(SoundMixer::kAllChannels, c.given);
        for (int channel = 0; channel < kChannels; ++channel) EXPECT_EQ(mixer_.volume(channel), c.kept);
        mixer_.setMusicVolume(c.given);
        EXPECT_EQ(mixer_.musicVolume(), c.kept);
    }
}

TEST_F(SoundMixerTest, ALoopingSoundWrapsRoundItsEndAndAOneShotFallsSilent) {
    const Samples sound{1, 2, 3, 4, 5, 6};
    struct Case {
        bool loop;
        Samples expected;
    };
    const Case cases[] = {
        {true, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4}},
        {false, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop ? "looped" : "one-shot");
        // The looped case runs first and leaves channel 1 sounding, so the one-shot also shows
        // that a new sound on a busy channel starts from its own beginning.
        mixer_.play(1, soundOf(sound), c.loop);
        // Across buffers, as the device asks for them.
        Samples out = mixed(4);
        // The first buffer stopped after 4 of the 6 samples, so this one has to begin with 5, 6
        // and meets the end of the sound in its middle, not at a buffer's edge.
        Samples rest = mixed(12);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(mixer_.isPlaying(1), c.loop);
    }
}

TEST_F(SoundMixerTest, ASoundThatStopsIsReportedOnceWhetherItEndsOrIsHalted) {
    mixer_.play(2, soundOf({7, 7, 7, 7}), false);
    mixed(4);  // ends with the buffer
    EXPECT_EQ(finished_, std::vector<int>{2});
    EXPECT_FALSE(mixer_.isPlaying(2));
    // Channel 2 has already been reported, so neither more mixing, nor halting it by number, nor
    // halting all of them may add a second entry.
    mixed(8);
    mixer_.halt(2);
    mixer_.halt(SoundMixer::kAllChannels);
    EXPECT_EQ(finished_, std::vector<int>{2});

    mixer_.play(3, soundOf({7, 7}), true);
    mixer_.play(4, soundOf({7, 7}), true);
    // 32 frames of a sound one frame long: it wraps many times within one buffer without being
    // reported.
    mixed(64);
    EXPECT_EQ(finished_, std::vector<int>{2});  // loops never end by themselves
    mixer_.halt(3);
    mixer_.halt(3);
    EXPECT_EQ(finished_, (std::vector<int>{2, 3}));
    mixer_.play(4, soundOf({7, 7}), false);  // cuts the loop off
    EXPECT_EQ(finished_, (std::vector<int>{2, 3, 4}));
    // Only channel 4 is still sounding, with the one-shot that replaced its loop. It adds the
    // second 4: one for the loop cut off, one for its successor.
    mixer_.halt(SoundMixer::kAllChannels);
    EXPECT_EQ(finished_, (std::vector<int>{2, 3, 4, 4}));
    EXPECT_EQ(mixer_.playingChannels(), 0);
    EXPECT_EQ(mixed(4), Samples(4, 0));
}

// --- music

TEST_F(SoundMixerTest, MusicPlaysAtItsVolumeUnderTheEffects) {
    ASSERT_TRUE(mixer_.playMusic(musicFile({100, -100, 200, -200}), false));
    mixer_.setMusicVolume(64);
    mixer_.play(0, soundOf({1, 1, 1, 1}), false);
    // Music at half volume plus the effect's 1: 100 becomes 50 + 1 = 51, and -100 becomes -50 + 1
    // = -49.
    EXPECT_EQ(mixed(4), (Samples{51, -49, 101, -99}));
}

TEST_F(SoundMixerTest, PausedMusicHoldsItsPlaceUntilResumed) {
    ASSERT_TRUE(mixer_.playMusic(musicFile({1, 2, 3, 4, 5, 6, 7, 8}), false));
    EXPECT_EQ(mixed(4), (Samples{1, 2, 3, 4}));
    mixer_.pauseMusic();
    EXPECT_EQ(mixed(4), Samples(4, 0));
    // Paused music still counts as playing, so a caller has to ask for both states to tell silence
    // by pause from music that has ended.
    EXPECT_TRUE(mixer_.isMusicPlaying());
    EXPECT_TRUE(mixer_.isMusicPaused());
    mixer_.resumeMusic();
    EXPECT_FALSE(mixer_.isMusicPaused());
    // The silent buffer used up none of the music: it goes on with 5, not with what would have
    // followed four samples later.
    EXPECT_EQ(mixed(4), (Samples{5, 6, 7, 8}));
}

TEST_F(SoundMixerTest, OneShotMusicEndsAndLoopedMusicWrapsRound) {
    struct Case {
        bool loop;
        Samples expected;
    };
    const Case cases[] = {
        {true, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2}},
        {false, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop ? "looped" : "one-shot");
        // The looped music of the first case is still playing when the second starts, so this call
        // also replaces music under way.
        ASSERT_TRUE(mixer_.playMusic(musicFile({1, 2, 3, 4, 5, 6}), c.loop));
        // 14 samples are seven frames of a three-frame file: twice through and one frame more.
        EXPECT_EQ(mixed(14), c.expected);
        EXPECT_EQ(mixer_.isMusicPlaying(), c.loop);
        EXPECT_TRUE(finished_.empty());  // music is no channel
    }
}

TEST_F(SoundMixerTest, MusicThatCannotBeReadLeavesTheMusicAsItWas) {
    ASSERT_TRUE(mixer_.playMusic(musicFile({1, 2, 3, 4, 5, 6}), false));
    dir_.write("broken.wav", "not a sound");
    EXPECT_FALSE(mixer_.playMusic(dir_.file("broken.wav"), true));
    EXPECT_FALSE(mixer_.playMusic(dir_.file("none.wav"), true));
    // Both failed calls asked for a loop. Had either left that wish behind, the last two samples
    // would be 1, 2 instead of silence.
    EXPECT_EQ(mixed(8), (Samples{1, 2, 3, 4, 5, 6, 0, 0}));
    // The music has run out by now, so this halts with nothing playing, which must be harmless.
    mixer_.haltMusic();
    EXPECT_FALSE(mixer_.isMusicPlaying());
}

// Music read ahead plays as it was read, with the loop of the call that
// plays it; music of another file is read then, and the one read ahead goes.
TEST_F(SoundMixerTest, PreloadedMusicPlaysWithoutBeingReadAgain) {
    std::string path = musicFile({1, 2, 3, 4});
    ASSERT_TRUE(mixer_.preloadMusic(path));
    musicFile({9, 9, 9, 9});  // the same file, other samples
    ASSERT_TRUE(mixer_.playMusic(path, true));
    // The samples are those read by the preload, not the 9s now in the file, and they wrap
    // although the preload was told nothing of a loop.
    EXPECT_EQ(mixed(6), (Samples{1, 2, 3, 4, 1, 2}));

    // This reads the 9s ahead. Playing the other file then discards them, so the later call for
    // this path must go back to the disk and find 7, 8.
    ASSERT_TRUE(mixer_.preloadMusic(path));
    dir_.write("other.wav", wavBytes(SoundMixer::kRate, 2, {5, 6}));
    ASSERT_TRUE(mixer_.playMusic(dir_.file("other.wav"), false));
    EXPECT_EQ(mixed(4), (Samples{5, 6, 0, 0}));
    musicFile({7, 8});
    ASSERT_TRUE(mixer_.playMusic(path, false));
    EXPECT_EQ(mixed(4), (Samples{7, 8, 0, 0}));

    EXPECT_FALSE(mixer_.preloadMusic(dir_.file("none.wav")));
}

// --- conversion

TEST(SoundConversionTest, AWavComesOutAtTheMixRateInStereoWithItsLength) {
    struct Case {
        int rate;
        int channels;
        int frames;
    };
    // Rates below and above one another, mono and stereo, with odd frame counts among them, so
    // that lengths which do not divide evenly are covered too.
    const Case cases[] = {{22050, 1, 4001}, {8000, 1, 400}, {11025, 2, 401}, {48000, 2, 4001}, {44100, 1, 400}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        dir.write("s.wav", wavBytes(c.rate, c.channels, tone(c.rate, c.channels, c.frames, 0.5)));
        auto sound = SoundMixer::loadSound(dir.file("s.wav"));
        ASSERT_TRUE(sound);
        // Multiplying before dividing keeps the loss to less than one frame, rounded down. The
        // sample count is twice this, as the result is in stereo whatever the source was.
        const size_t frames = static_cast<size_t>(c.frames) * SoundMixer::kRate / static_cast<size_t>(c.rate);
        ASSERT_EQ(sound->samples.size(), 2 * frames);
        EXPECT_NEAR(SoundMixer::secondsOf(*sound), static_cast<double>(c.frames) / c.rate, 1.0 / SoundMixer::kRate);
        // The tone is equal on all its channels, so left and right must agree whether a mono
        // source was doubled or a stereo one converted.
        for (size_t f = 0; f < frames; ++f) ASSERT_EQ(sound->samples[2 * f], sound->samples[2 * f + 1]) << f;
    }
}

TEST(SoundConversionTest, AFileThatIsNoWavLoadsNothing) {
    TempDir dir;
    dir.write("broken.wav", "not a sound");
    // Two different failures, a file whose contents are no WAV and a file that does not exist,
    // give the same empty result.
    EXPECT_FALSE(SoundMixer::loadSound(dir.file("broken.wav")));
    EXPECT_FALSE(SoundMixer::loadSound(dir.file("none.wav")));
}

// A voice at the pack's rate is heard as loud as it was recorded, on the
// effect channels as in the music.
TEST_F(SoundMixerTest, AConvertedSoundKeepsItsLevelThroughTheMix) {
    const int rate = 22050, frames = rate / 2;
    const Samples source = tone(rate, 1, frames, 0.5, 300);
    dir_.write("voice.wav", wavBytes(rate, 1, source));
    auto sound = SoundMixer::loadSound(dir_.file("voice.wav"));
    ASSERT_TRUE(sound);
    const size_t length = sound->samples.size();

    mixer_.play(0, sound, false);
    Samples effect = mixed(length);
    // Half of full scale lies under the ceiling and the channel is at full volume, so the mix must
    // not alter a single sample.
    EXPECT_EQ(effect, sound->samples);
    // The source is mono and the effect stereo, but repeating every value leaves the mean square
    // as it is, so the two levels compare directly.
    EXPECT_NEAR(rms(effect), rms(source), rms(source) * 0.02);
    EXPECT_LT(*std::max_element(effect.begin(), effect.end()), 32767);

    // The one-shot ended with the previous buffer, so the same shared sound can start again on its
    // channel. Half volume halves every sample and with it the level.
    mixer_.play(0, sound, false);
    mixer_.setVolume(0, 64);
    EXPECT_NEAR(rms(mixed(length)), rms(source) / 2, rms(source) * 0.02);

    ASSERT_TRUE(mixer_.playMusic(dir_.file("voice.wav"), false));
    // A frame at a time, to see where it ends: as long as the effect.
    Samples music;
    // The bound on the size ends the loop even if the music never does. The length check below
    // then fails and the test does not hang.
    while (mixer_.isMusicPlaying() && music.size() < 2 * length) {
        Samples frame = mixed(2);
        music.insert(music.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(music.size(), length);
    EXPECT_NEAR(rms(music), rms(source), rms(source) * 0.02);
}

}  // namespace
