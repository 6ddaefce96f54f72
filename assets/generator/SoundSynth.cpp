#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Random.h"
#include "WavFile.h"

namespace velloria::assets {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

class Track {
public:
    // A looping track wraps whatever runs past its end round to its start, so
    // notes ring on across the seam as they would anywhere else.
    Track(float seconds, Ends ends) : samples_(std::size_t(seconds * kSampleRate), 0.0f), ends_(ends) {}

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

    // A plucked, bell-like note: bright at the strike, dying away.
    void pluck(float start, float length, float freq, float amp) {
        float phase = 0;
        forEach(start, length, [&](float t, float& out) {
            phase += kTwoPi * freq / kSampleRate;
            float v = std::sin(phase) + 0.35f * std::exp(-6.0f * t) * std::sin(2 * phase) +
                      0.12f * std::exp(-9.0f * t) * std::sin(3 * phase);
            out += v * amp * std::exp(-2.2f * t) * envelope(t, length, 0.004f, 0.08f);
        });
    }

    // A soft held note of two slightly detuned voices.
    void pad(float start, float length, float freq, float amp) {
        float a = 0, b = 0;
        forEach(start, length, [&](float t, float& out) {
            a += kTwoPi * freq * 0.997f / kSampleRate;
            b += kTwoPi * freq * 1.003f / kSampleRate;
            out += (std::sin(a) + std::sin(b)) * 0.5f * amp * envelope(t, length, 0.3f, 0.45f);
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

    // Makes the end flow into the start of a sound that was written without
    // wrapping (noise beds): the last `seconds` are faded into the first.
    void crossfadeLoop(float seconds) {
        std::size_t n = std::min(samples_.size() / 2, std::size_t(seconds * kSampleRate));
        std::size_t tail = samples_.size() - n;
        for (std::size_t i = 0; i < n; ++i) {
            float k = float(i) / float(n);
            samples_[i] = samples_[i] * k + samples_[tail + i] * (1 - k);
        }
        samples_.resize(tail);
        ends_ = Ends::Loop;
    }

    // The raw sum; the pack's mix sets its level.
    Sound sound() const { return {samples_, ends_}; }

private:
    template <typename Fn>
    void forEach(float start, float length, Fn fn) {
        const std::size_t n = samples_.size();
        std::size_t first = std::size_t(start * kSampleRate);
        std::size_t count = std::size_t(length * kSampleRate);
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = first + i;
            if (at >= n) {
                if (ends_ == Ends::Open) break;
                at %= n;
            }
            fn(float(i) / kSampleRate, samples_[at]);
        }
    }

    static float envelope(float t, float length, float attack, float release) {
        float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
        return std::max(0.0f, std::min(a, r));
    }

    std::vector<float> samples_;
    Ends ends_;
};

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

struct Note {
    float beat, beats;
    int pitch;  // MIDI note
};

// A looping song: a lead over a bass, a soft chord pad held through every bar
// (so the bed never drops out) and a light tick on each beat.
struct Song {
    float bpm;
    std::vector<Note> lead;
    std::vector<Note> bass;
    std::vector<std::array<int, 3>> chords;  // one per 4-beat bar; the song is as long as they are
};

Sound play(const Song& song) {
    const float beat = 60.0f / song.bpm;
    const int beats = int(song.chords.size()) * 4;
    Track track(float(beats) * beat, Ends::Loop);
    for (const Note& n : song.lead) track.pluck(n.beat * beat, n.beats * beat + 0.25f, midi(n.pitch), 0.30f);
    for (const Note& n : song.bass)
        track.tone(n.beat * beat, n.beats * beat, midi(n.pitch), midi(n.pitch), 0.26f, 0.02f, 0.06f, 0.15f);
    // Each chord swells in just before its bar and fades out just after, so
    // neighbouring chords overlap.
    for (std::size_t bar = 0; bar < song.chords.size(); ++bar)
        for (int pitch : song.chords[bar])
            track.pad((float(bar) * 4 - 0.15f) * beat + (bar == 0 ? float(beats) * beat : 0), 4.3f * beat, midi(pitch),
                      0.1f);
    for (int b = 0; b < beats; ++b)
        track.noise(float(b) * beat, 0.03f, b % 2 ? 0.03f : 0.05f, 0.6f, 0.001f, 0.025f, 100u + unsigned(b));
    return track.sound();
}

// Quavers over each bar's chord, alternating two bouncing figures; `steps`
// index the chord's notes raised an octave, with 3 for the root's octave.
std::vector<Note> arpeggios(const std::vector<std::array<int, 3>>& chords) {
    const int figures[2][8] = {{0, 1, 2, 1, 3, 2, 1, 2}, {2, 1, 0, 1, 2, 3, 2, 1}};
    std::vector<Note> out;
    for (std::size_t bar = 0; bar < chords.size(); ++bar)
        for (int i = 0; i < 8; ++i) {
            int step = figures[bar % 2][i];
            int pitch = step == 3 ? chords[bar][0] + 24 : chords[bar][std::size_t(step)] + 12;
            out.push_back({float(bar) * 4 + float(i) * 0.5f, 0.5f, pitch});
        }
    return out;
}

std::vector<Note> rootBass(const std::vector<std::array<int, 3>>& chords, bool bounce) {
    std::vector<Note> out;
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const int root = chords[bar][0] - 12;
        for (int b = 0; b < 4; b += bounce ? 1 : 2)
            out.push_back({float(bar) * 4 + float(b), bounce ? 1.0f : 2.0f, bounce && b % 2 ? root + 12 : root});
    }
    return out;
}

}  // namespace

Sound synthEffect(const std::string& kind) {
    if (kind == "click") {
        Track t(0.06f, Ends::Open);
        t.tone(0, 0.05f, 1400, 900, 0.8f, 0.001f, 0.045f);
        t.noise(0, 0.01f, 0.3f, 0.8f, 0.001f, 0.008f, 1);
        return t.sound();
    }
    if (kind == "spring") {
        Track t(0.6f, Ends::Open);
        t.boing(0, 0.6f, 0.9f);
        return t.sound();
    }
    if (kind == "shimmer") {
        Track t(0.9f, Ends::Open);
        const int notes[6] = {84, 88, 91, 96, 100, 103};
        for (int i = 0; i < 6; ++i) t.tone(i * 0.07f, 0.45f, midi(notes[i]), midi(notes[i]), 0.3f, 0.005f, 0.4f);
        t.noise(0, 0.8f, 0.04f, 0.9f, 0.05f, 0.6f, 2);
        return t.sound();
    }
    if (kind == "camera") {
        Track t(0.36f, Ends::Open);
        t.noise(0, 0.05f, 0.9f, 0.7f, 0.001f, 0.04f, 3);
        t.noise(0.13f, 0.08f, 0.7f, 0.5f, 0.001f, 0.07f, 4);
        t.tone(0.13f, 0.06f, 500, 300, 0.3f, 0.001f, 0.05f);
        return t.sound();
    }
    if (kind == "item_drop") {
        Track t(0.26f, Ends::Open);
        t.tone(0, 0.25f, 900, 300, 0.8f, 0.003f, 0.2f);
        return t.sound();
    }
    if (kind == "cream") {
        Track t(1.15f, Ends::Open);
        t.noise(0, 1.15f, 0.8f, 0.08f, 0, 0, 5);
        t.crossfadeLoop(0.15f);
        return t.sound();
    }
    if (kind == "shower") {
        Track t(1.65f, Ends::Open);
        t.noise(0, 1.65f, 0.8f, 0.55f, 0, 0, 6);
        Random rnd(61);
        for (int i = 0; i < 30; ++i) {
            float hz = rnd.range(2000, 4000);
            float at = rnd.range(0, 1.5f);
            t.tone(at, 0.02f, hz, 1500, 0.15f, 0.001f, 0.018f);
        }
        t.crossfadeLoop(0.15f);
        return t.sound();
    }
    if (kind == "soap") {
        Track t(0.46f, Ends::Open);
        Random rnd(71);
        for (int i = 0; i < 6; ++i) {
            float toHz = rnd.range(800, 1100);
            float fromHz = rnd.range(350, 500);
            float at = i * 0.065f + rnd.range(0, 0.02f);
            t.tone(at, 0.06f, fromHz, toHz, 0.6f, 0.003f, 0.05f);
        }
        return t.sound();
    }
    if (kind == "razor") {
        Track t(0.9f, Ends::Open);
        t.buzz(0, 0.9f, 118, 0.8f, 31);
        return t.sound();
    }
    if (kind == "sponge") {
        Track t(0.42f, Ends::Open);
        t.noise(0, 0.4f, 0.9f, 0.06f, 0.12f, 0.25f, 8);
        t.tone(0, 0.4f, 170, 120, 0.25f, 0.1f, 0.25f);
        return t.sound();
    }
    if (kind == "scrub") {
        Track t(0.46f, Ends::Open);
        for (int i = 0; i < 4; ++i) t.noise(i * 0.11f, 0.08f, 0.8f, 0.45f, 0.01f, 0.05f, 90u + unsigned(i));
        return t.sound();
    }
    return {};
}

Sound synthMusic(const std::string& name) {
    // C, F, G, A minor and D minor triads around middle C.
    const std::array<int, 3> C = {60, 64, 67}, F = {53, 57, 60}, G = {55, 59, 62}, Am = {57, 60, 64}, Dm = {50, 53, 57};
    if (name == "party") {
        // Ten bars at 150 beats a minute: 16 s, ending on G to lead back into C.
        Song song{150, {}, {}, {C, F, G, C, Am, F, Dm, G, C, G}};
        song.lead = arpeggios(song.chords);
        song.bass = rootBass(song.chords, true);
        return play(song);
    }
    if (name != "menu") return {};
    // Eight bars at 120 beats a minute: 16 s, a gentle tune for the menus.
    Song song{120,
              {{0, 1, 76},  {1, 1, 79},  {2, 1.5f, 84},  {3.5f, 0.5f, 83},  {4, 1, 81},  {5, 1, 76},
               {6, 1, 81},  {7, 1, 84},  {8, 1.5f, 81},  {9.5f, 0.5f, 79},  {10, 1, 77}, {11, 1, 81},
               {12, 2, 79}, {14, 1, 74}, {15, 1, 71},    {16, 1, 72},       {17, 1, 76}, {18, 1, 79},
               {19, 1, 84}, {20, 1, 83}, {21, 1, 81},    {22, 2, 76},       {24, 1, 77}, {25, 1, 81},
               {26, 1, 84}, {27, 1, 81}, {28, 1.5f, 79}, {29.5f, 0.5f, 77}, {30, 1, 74}, {31, 1, 71}},
              {},
              {C, Am, F, G, C, Am, F, G}};
    song.bass = rootBass(song.chords, false);
    return play(song);
}

}  // namespace velloria::assets
