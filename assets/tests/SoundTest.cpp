// The voice and the levelling behind the pack's sounds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Intonation.h"
#include "Loudness.h"
#include "Pitch.h"
#include "Speech.h"
#include "WavFile.h"

namespace fs = std::filesystem;
using namespace velloria::assets;

namespace {

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("velloria-sound-" + name + "-" + std::to_string(::getpid()));
}

std::vector<float> sine(float seconds, float amplitude, float hz = 440) {
    std::vector<float> s(std::size_t(seconds * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / kSampleRate);
    return s;
}

// A tone whose pitch glides in semitones from `from` to `to` above 200 Hz.
std::vector<float> glide(float seconds, float from, float to) {
    std::vector<float> s(std::size_t(seconds * kSampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = float(i) / float(s.size());
        phase += 2 * std::numbers::pi * 200.0 * std::exp2((from + (to - from) * u) / 12.0) / kSampleRate;
        // A voice-like wave: its second harmonic as strong as the first.
        s[i] = 0.3f * float(std::sin(phase) + 0.8 * std::sin(2 * phase));
    }
    return s;
}

float medianVoiced(const std::vector<float>& track) {
    std::vector<float> v;
    for (float hz : track)
        if (hz > 0) v.push_back(hz);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() / 2];
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

// The second run is made by a user whose festival settings would stop it
// cold; the voice must not read them.
TEST(Speaker, SpeaksEveryLineAloneAndTheSameOnEveryRunWhateverTheUsersSettings) {
    // Quotes and backslashes must reach the voice as text, not as script.
    const std::vector<std::string> texts = {"Choose a girl!", "She said \"wow\"!", "Back\\slash (and a paren"};
    SpokenLines first = Speaker("festival", scratch("a").string()).speak(texts);
    const fs::path home = scratch("home");
    fs::create_directories(home);
    { std::ofstream(home / ".festivalrc") << "(quit)\n"; }
    const char* ownHome = std::getenv("HOME");
    const std::string savedHome = ownHome ? ownHome : "";
    ::setenv("HOME", home.c_str(), 1);
    SpokenLines second = Speaker("festival", scratch("b").string()).speak(texts);
    if (ownHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    fs::remove_all(home);
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    ASSERT_EQ(first.lines.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GT(first.lines[i].size(), std::size_t(kSampleRate / 4)) << texts[i];
        EXPECT_GT(peak(first.lines[i]), 0.05f) << texts[i];
        EXPECT_EQ(first.lines[i], second.lines[i]) << texts[i] << " differs between runs";
    }
    EXPECT_NE(first.lines[0], first.lines[1]);
    EXPECT_FALSE(fs::exists(scratch("a"))) << "scratch files are left behind";
}

TEST(Speaker, FailsWithAReasonWhenTheProgramGivesNoSpeech) {
    struct Case {
        const char* program;
        const char* says;
    };
    const Case cases[] = {
        {"velloria-no-such-speech-program", "cannot run"},  // not installed
        {"false", "cannot run"},                            // exits badly
        {"true", "wrote no speech"},                        // exits well, writes nothing (a missing voice)
    };
    for (const auto& c : cases) {
        SpokenLines spoken = Speaker(c.program, scratch("fail").string()).speak({"Hello!"});
        EXPECT_NE(spoken.error.find(c.says), std::string::npos) << c.program << ": " << spoken.error;
        EXPECT_NE(spoken.error.find(c.program), std::string::npos) << spoken.error;
        EXPECT_TRUE(spoken.lines.empty()) << c.program;
    }
}

TEST(Pitch, ReadsTheToneAndHowFarItGlidesAndNothingInNoise) {
    const auto steady = pitchTrack(glide(0.5f, 0, 0), kSampleRate);
    EXPECT_NEAR(medianVoiced(steady), 200.0f, 2.0f);
    EXPECT_LT(pitchRangeSemitones(steady), 0.2f);
    // 5th to 95th percentile of an even glide over 8 semitones: 0.9 of it.
    EXPECT_NEAR(pitchRangeSemitones(pitchTrack(glide(1.0f, -4, 4), kSampleRate)), 7.2f, 0.5f);

    std::vector<float> noise(kSampleRate / 2);
    std::uint32_t x = 12345;
    for (float& v : noise) {
        x = x * 1664525u + 1013904223u;
        v = float(x >> 8) / float(1u << 24) - 0.5f;
    }
    EXPECT_EQ(medianVoiced(pitchTrack(noise, kSampleRate)), 0.0f);
    EXPECT_EQ(pitchRangeSemitones({}), 0.0f);
}

// A level tone comes out higher, and rising and falling over a wide range.
TEST(Intonation, AFlatLineComesOutHigherAndMovingAndTheSameEachTime) {
    const std::vector<float> flat = glide(0.8f, 0, 0);
    const std::vector<float> lively = livelier(flat, kSampleRate);
    const auto track = pitchTrack(lively, kSampleRate);
    EXPECT_NEAR(12 * std::log2(medianVoiced(track) / 200.0f), Liveliness{}.stepUpSemitones, 1.5f);
    EXPECT_GE(pitchRangeSemitones(track), 4.5f);
    EXPECT_LT(lively.size(), flat.size()) << "higher is also quicker";
    EXPECT_EQ(lively, livelier(flat, kSampleRate));
    // Its own movement, widened.
    const auto widened = pitchTrack(livelier(glide(0.8f, -2, 2), kSampleRate, {0.0f, 2.0f, 0.0f, 0.0f}), kSampleRate);
    EXPECT_NEAR(pitchRangeSemitones(widened), 2 * 0.9f * 4, 1.0f);
}

TEST(Loudness, LevelsQuietAndLoudSoundsToTheTargetRms) {
    for (float amplitude : {0.01f, 0.3f, 1.0f})
        for (float target : {-25.0f, -17.0f}) {
            std::vector<float> s = sine(0.5f, amplitude);
            levelTo(s, target);
            EXPECT_NEAR(rmsDb(s), target, 0.05) << amplitude << " to " << target;
        }
    std::vector<float> silence(1000, 0.0f);
    levelTo(silence, -17);
    EXPECT_EQ(silence, std::vector<float>(1000, 0.0f));
}

// A quiet hum with a loud burst, levelled so loud that the burst would clip.
TEST(Loudness, HoldsPeaksUnderTheCeilingWithASmoothGain) {
    for (Ends ends : {Ends::Open, Ends::Loop}) {
        std::vector<float> in = sine(1.0f, 0.05f, 220);
        // The burst runs to the very end, so a loop's limiter must reach across the seam.
        for (std::size_t i = in.size() - kSampleRate / 10; i < in.size(); ++i) in[i] *= 12;
        std::vector<float> out = in;
        levelTo(out, -6, ends);
        EXPECT_LE(peak(out), kPeakCeiling + 1e-4f);
        EXPECT_GT(peak(out), kPeakCeiling * 0.9f) << "the burst is held down, not removed";
        std::vector<float> gains;  // where the gain can be read off
        for (std::size_t i = 0; i < in.size(); ++i)
            if (std::fabs(in[i]) > 0.01f) gains.push_back(out[i] / in[i]);
        float jump = 0;
        for (std::size_t i = 1; i < gains.size(); ++i)
            jump = std::max(jump, std::fabs(gains[i] - gains[i - 1]) / gains[i - 1]);
        EXPECT_LT(jump, 0.1f) << "the gain steps; a step clicks";
        if (ends == Ends::Loop) {
            EXPECT_NEAR(gains.front() / gains.back(), 1.0f, 0.1f) << "the gain jumps at the seam";
        }
    }
}
