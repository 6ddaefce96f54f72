#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Random.h"
#include "WavFile.h"

namespace velloria::assets {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

class Track {
public:
    explicit Track(float seconds) : samples_(std::size_t(seconds * kSampleRate), 0.0f) {}

    // A tone whose pitch glides from f0 to f1; `harmonics` adds odd overtones.
    void tone(float start, float length, float f0, float f1, float amp, float attack, float release,
              float harmonics = 0) {
        float phase = 0;
        forEach(start, length, [&](float t, float& out) {
            float f = f0 + (f1 - f0) * (t / length);
            phase += kTwoPi * f / kSampleRate;
            float v = std::sin(phase) + harmonics * std::sin(3 * phase) / 3.0f +
                      harmonics * 0.5f * std::sin(5 * phase) / 5.0f;
            out += v * amp * envelope(t, length, attack, release);
        });
    }

    // Noise through a one-pole low-pass; `bright` 0..1 sets the cut-off.
    void noise(float start, float length, float amp, float bright, float attack, float release, std::uint32_t seed) {
        Random rnd(seed);
        float low = 0;
        forEach(start, length, [&](float t, float& out) {
            float white = rnd.range(-1, 1);
            low += bright * (white - low);
            out += low * amp * envelope(t, length, attack, release);
        });
    }

    void buzz(float start, float length, float freq, float amp, float wobble) {
        float phase = 0, low = 0;
        forEach(start, length, [&](float t, float& out) {
            phase += freq / kSampleRate;
            float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
            low += 0.25f * (saw - low);
            float am = 0.75f + 0.25f * std::sin(kTwoPi * wobble * t);
            out += low * amp * am * envelope(t, length, 0.02f, 0.08f);
        });
    }

    void boing(float start, float length, float amp) {
        float phase = 0;
        forEach(start, length, [&](float t, float& out) {
            float f = 240.0f + 140.0f * std::sin(kTwoPi * 9.0f * t) * std::exp(-3.0f * t);
            phase += kTwoPi * f / kSampleRate;
            out += std::sin(phase) * amp * std::exp(-4.0f * t) * envelope(t, length, 0.005f, 0.05f);
        });
    }

    // Makes the end flow into the start for looping sounds.
    void crossfadeLoop(float seconds) {
        std::size_t n = std::min(samples_.size() / 2, std::size_t(seconds * kSampleRate));
        std::size_t tail = samples_.size() - n;
        for (std::size_t i = 0; i < n; ++i) {
            float k = float(i) / float(n);
            samples_[i] = samples_[i] * k + samples_[tail + i] * (1 - k);
        }
        samples_.resize(tail);
    }

    std::vector<float> normalised(float peak = 0.85f) const {
        float m = 0;
        for (float s : samples_) m = std::max(m, std::fabs(s));
        std::vector<float> out = samples_;
        if (m > 0)
            for (float& s : out) s *= peak / m;
        return out;
    }

private:
    template <typename Fn>
    void forEach(float start, float length, Fn fn) {
        std::size_t first = std::size_t(start * kSampleRate);
        std::size_t count = std::size_t(length * kSampleRate);
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i)
            fn(float(i) / kSampleRate, samples_[first + i]);
    }

    static float envelope(float t, float length, float attack, float release) {
        float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
        return std::max(0.0f, std::min(a, r));
    }

    std::vector<float> samples_;
};

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

struct Note {
    float beat, beats;
    int pitch;  // MIDI note, 0 for a rest
};

std::vector<float> tune(const std::vector<Note>& lead, const std::vector<Note>& bass, float bpm, float beats) {
    const float beat = 60.0f / bpm;
    Track track(beats * beat);
    for (const Note& n : lead)
        if (n.pitch)
            track.tone(n.beat * beat, n.beats * beat * 0.95f, midi(n.pitch), midi(n.pitch), 0.35f, 0.01f, 0.12f, 0.35f);
    for (const Note& n : bass)
        if (n.pitch)
            track.tone(n.beat * beat, n.beats * beat * 0.9f, midi(n.pitch), midi(n.pitch), 0.3f, 0.01f, 0.08f, 0.1f);
    // A soft tick on every beat keeps the tempo.
    for (int b = 0; b < int(beats); ++b) track.noise(b * beat, 0.03f, 0.06f, 0.6f, 0.001f, 0.025f, 100u + unsigned(b));
    return track.normalised(0.7f);
}

}  // namespace

std::vector<float> synthEffect(const std::string& kind) {
    if (kind == "click") {
        Track t(0.06f);
        t.tone(0, 0.05f, 1400, 900, 0.8f, 0.001f, 0.045f);
        t.noise(0, 0.01f, 0.3f, 0.8f, 0.001f, 0.008f, 1);
        return t.normalised();
    }
    if (kind == "spring") {
        Track t(0.6f);
        t.boing(0, 0.6f, 0.9f);
        return t.normalised();
    }
    if (kind == "shimmer") {
        Track t(0.9f);
        const int notes[6] = {84, 88, 91, 96, 100, 103};
        for (int i = 0; i < 6; ++i) t.tone(i * 0.07f, 0.45f, midi(notes[i]), midi(notes[i]), 0.3f, 0.005f, 0.4f);
        t.noise(0, 0.8f, 0.04f, 0.9f, 0.05f, 0.6f, 2);
        return t.normalised(0.7f);
    }
    if (kind == "camera") {
        Track t(0.36f);
        t.noise(0, 0.05f, 0.9f, 0.7f, 0.001f, 0.04f, 3);
        t.noise(0.13f, 0.08f, 0.7f, 0.5f, 0.001f, 0.07f, 4);
        t.tone(0.13f, 0.06f, 500, 300, 0.3f, 0.001f, 0.05f);
        return t.normalised();
    }
    if (kind == "item_drop") {
        Track t(0.26f);
        t.tone(0, 0.25f, 900, 300, 0.8f, 0.003f, 0.2f);
        return t.normalised();
    }
    if (kind == "cream") {
        Track t(1.15f);
        t.noise(0, 1.15f, 0.8f, 0.08f, 0, 0, 5);
        t.crossfadeLoop(0.15f);
        return t.normalised(0.5f);
    }
    if (kind == "shower") {
        Track t(1.65f);
        t.noise(0, 1.65f, 0.8f, 0.55f, 0, 0, 6);
        Random rnd(61);
        for (int i = 0; i < 30; ++i)
            t.tone(rnd.range(0, 1.5f), 0.02f, rnd.range(2000, 4000), 1500, 0.15f, 0.001f, 0.018f);
        t.crossfadeLoop(0.15f);
        return t.normalised(0.55f);
    }
    if (kind == "soap") {
        Track t(0.46f);
        Random rnd(71);
        for (int i = 0; i < 6; ++i)
            t.tone(i * 0.065f + rnd.range(0, 0.02f), 0.06f, rnd.range(350, 500), rnd.range(800, 1100), 0.6f, 0.003f,
                   0.05f);
        return t.normalised();
    }
    if (kind == "razor") {
        Track t(0.9f);
        t.buzz(0, 0.9f, 118, 0.8f, 31);
        return t.normalised(0.6f);
    }
    if (kind == "sponge") {
        Track t(0.42f);
        t.noise(0, 0.4f, 0.9f, 0.06f, 0.12f, 0.25f, 8);
        t.tone(0, 0.4f, 170, 120, 0.25f, 0.1f, 0.25f);
        return t.normalised(0.7f);
    }
    if (kind == "scrub") {
        Track t(0.46f);
        for (int i = 0; i < 4; ++i) t.noise(i * 0.11f, 0.08f, 0.8f, 0.45f, 0.01f, 0.05f, 90u + unsigned(i));
        return t.normalised(0.7f);
    }
    return {};
}

std::vector<float> synthMusic(const std::string& name) {
    if (name == "party") {
        const std::vector<Note> lead = {
            {0, 0.5f, 76},  {0.5f, 0.5f, 79},  {1, 1, 84},     {2, 0.5f, 83},     {2.5f, 0.5f, 81},  {3, 1, 79},
            {4, 0.5f, 77},  {4.5f, 0.5f, 81},  {5, 1, 84},     {6, 0.5f, 83},     {6.5f, 0.5f, 79},  {7, 1, 74},
            {8, 0.5f, 76},  {8.5f, 0.5f, 79},  {9, 1, 84},     {10, 0.5f, 86},    {10.5f, 0.5f, 84}, {11, 1, 81},
            {12, 0.5f, 79}, {12.5f, 0.5f, 77}, {13, 0.5f, 76}, {13.5f, 0.5f, 74}, {14, 1.5f, 72}};
        const std::vector<Note> bass = {{0, 2, 48}, {2, 2, 55},  {4, 2, 53},  {6, 2, 55},
                                        {8, 2, 48}, {10, 2, 57}, {12, 2, 53}, {14, 1.5f, 55}};
        return tune(lead, bass, 160, 16);
    }
    const std::vector<Note> lead = {{0, 1, 72},  {1, 1, 76},  {2, 1, 79},  {3, 1, 76},    {4, 1, 77},
                                    {5, 1, 81},  {6, 2, 79},  {8, 1, 76},  {9, 1, 74},    {10, 1, 72},
                                    {11, 1, 74}, {12, 1, 76}, {13, 1, 74}, {14, 1.5f, 72}};
    const std::vector<Note> bass = {{0, 4, 48}, {4, 4, 53}, {8, 4, 45}, {12, 3.5f, 43}};
    return tune(lead, bass, 150, 16);
}

std::vector<float> synthChirp(int variant) {
    Track t(0.5f);
    float base = 500.0f + 60.0f * float(variant % 5);
    t.tone(0, 0.18f, base, base * 1.3f, 0.8f, 0.01f, 0.06f, 0.3f);
    t.tone(0.22f, 0.22f, base * 1.25f, base * 0.9f, 0.8f, 0.01f, 0.1f, 0.3f);
    return t.normalised();
}

}  // namespace velloria::assets
