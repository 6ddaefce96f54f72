// The limiter on the mix: what stays under the ceiling passes unchanged, a
// peak is met by a gain that fell before it and comes back smoothly, and a
// mixer with every channel sounding at once renders offline without a sample
// over the ceiling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/PeakLimiter.h"
#include "audio/SoundMixer.h"
#include "engine/audio/AudioEngine.h"

namespace {

using engine::PeakLimiter;
using engine::SoundMixer;

constexpr int kLookahead = SoundMixer::kLookaheadFrames;

PeakLimiter limiter() { return PeakLimiter(kLookahead, SoundMixer::kReleaseFrames, SoundMixer::kCeiling); }

// The same value on both channels of every frame, `frames` long.
std::vector<int32_t> level(int32_t value, int frames) { return std::vector<int32_t>(2 * size_t(frames), value); }

std::vector<int16_t> limited(PeakLimiter& l, const std::vector<int32_t>& sum) {
    std::vector<int16_t> out(sum.size());
    l.process(sum, out);
    return out;
}

double dbfs(int sample) { return 20 * std::log10(std::abs(sample) / 32768.0); }

TEST(PeakLimiterTest, SumsUnderTheCeilingComeOutUnchangedOnlyDelayed) {
    std::vector<int32_t> sum;
    for (int f = 0; f < 5000; ++f) {
        sum.push_back(static_cast<int32_t>(std::lround(31000 * std::sin(f * 0.05))));
        sum.push_back(-(f % 700) * 40);
    }
    PeakLimiter l = limiter();
    // In pieces of odd sizes, as a device asks for them.
    std::vector<int16_t> out;
    for (size_t at = 0; at < sum.size();) {
        size_t n = std::min<size_t>(2 * 173, sum.size() - at);
        std::vector<int32_t> piece(sum.begin() + long(at), sum.begin() + long(at + n));
        auto part = limited(l, piece);
        out.insert(out.end(), part.begin(), part.end());
        at += n;
    }
    for (size_t i = 0; i < 2 * size_t(kLookahead); ++i) ASSERT_EQ(out[i], 0) << i;
    for (size_t i = 2 * size_t(kLookahead); i < out.size(); ++i)
        ASSERT_EQ(out[i], sum[i - 2 * size_t(kLookahead)]) << i;
}

// A steady level with a burst ten times too loud: the gain is down by the
// time the burst comes out, never lets a sample past the ceiling, and rises
// back without a step once it has gone.
TEST(PeakLimiterTest, TheGainFallsBeforeAPeakAndComesBackSmoothly) {
    const int32_t quiet = 10000, loud = 10 * SoundMixer::kCeiling;
    const int before = 2000, burst = 300, after = 110000;  // 2.5 s: the gain is back at exactly 1
    std::vector<int32_t> sum = level(quiet, before);
    auto b = level(loud, burst), a = level(quiet, after);
    sum.insert(sum.end(), b.begin(), b.end());
    sum.insert(sum.end(), a.begin(), a.end());
    PeakLimiter l = limiter();
    const auto out = limited(l, sum);
    auto frameOut = [&](int f) { return out[2 * size_t(f + kLookahead)]; };  // what input frame f became
    auto gain = [&](int f) { return double(frameOut(f)) / sum[2 * size_t(f)]; };

    for (int f = 0; f < before - kLookahead; ++f) ASSERT_EQ(frameOut(f), quiet) << f;
    // The ramp: falling over the look-ahead before the burst, never rising.
    EXPECT_LT(gain(before - kLookahead / 2), 0.75);
    for (int f = before - kLookahead; f < before; ++f) ASSERT_LE(gain(f), gain(f - 1)) << f;
    for (int f = before; f < before + burst; ++f) {
        ASSERT_LE(std::abs(frameOut(f)), SoundMixer::kCeiling) << f;
        ASSERT_GE(frameOut(f), SoundMixer::kCeiling - 10) << "not pressed down further than the ceiling needs";
    }
    // The release: up all the way, a little at a time.
    double last = gain(before + burst);
    for (int f = before + burst + 1; f < before + burst + after - kLookahead; ++f) {
        const double g = gain(f);
        ASSERT_GE(g, last - 1e-4) << f;
        ASSERT_LT(g - last, 0.003) << f;
        last = g;
    }
    EXPECT_EQ(frameOut(before + burst + after - kLookahead - 1), quiet);
    for (int16_t s : out) ASSERT_LE(dbfs(s), -0.3);
}

// Every effect channel the audio engine has and the music, each a full-scale
// tone of its own pitch, rendered a second long as the device would ask.
TEST(PeakLimiterTest, EveryChannelSoundingAtOnceStaysUnderMinusPointThreeDbfs) {
    constexpr int channels = engine::AudioEngine::kMaxChannels;
    SoundMixer mixer(channels, nullptr);
    for (int c = 0; c < channels; ++c) {
        SoundMixer::Sound sound;
        const double hertz = 110.0 * std::pow(2.0, c / 48.0);
        for (int f = 0; f < SoundMixer::kRate / 2; ++f) {
            auto v = static_cast<int16_t>(std::lround(32767 * std::sin(2 * M_PI * hertz * f / SoundMixer::kRate + c)));
            sound.samples.insert(sound.samples.end(), {v, v});
        }
        mixer.play(c, std::make_shared<const SoundMixer::Sound>(std::move(sound)), true);
    }
    ASSERT_EQ(mixer.playingChannels(), channels);

    std::vector<int16_t> render;
    std::vector<int16_t> buffer(2 * 1024);
    while (render.size() < 2 * size_t(SoundMixer::kRate)) {
        mixer.mix(buffer);
        render.insert(render.end(), buffer.begin(), buffer.end());
    }
    int peak = 0, atCeiling = 0;
    double power = 0;
    for (int16_t s : render) {
        peak = std::max(peak, std::abs(int(s)));
        atCeiling += std::abs(int(s)) >= SoundMixer::kCeiling - 1;
        power += double(s) * s;
    }
    EXPECT_LE(dbfs(peak), -0.3);
    EXPECT_GT(dbfs(peak), -1.0) << "the limiter brings the mix down to the ceiling, not far below";
    // A clamp would flatten the tops of the waves; the gain meets each peak.
    EXPECT_LT(atCeiling, int(render.size() / 100));
    EXPECT_GT(10 * std::log10(power / double(render.size())) - 20 * std::log10(32768.0), -20.0) << "still loud";
}

}  // namespace
