#include "Pitch.h"

#include <algorithm>
#include <cmath>

namespace velloria::assets {

namespace {

constexpr float kLowestHz = 75.0f;
constexpr float kHighestHz = 600.0f;
constexpr float kRepeatThreshold = 0.15f;
// Further from the line's median than this, a frame is taken an octave off.
constexpr float kOctaveSlip = 1.7f;
constexpr float kQuietBelowLoudestDb = 30.0f;

float energyDb(const std::vector<float>& s, std::size_t from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
    return float(10 * std::log10(sum / double(n) + 1e-12));
}

// The period, in samples with a parabolic refinement, of the frame at `from`;
// 0 when nothing repeats clearly.
float framePeriod(const std::vector<float>& s, std::size_t from, int window, int minLag, int maxLag) {
    // d[lag]: the difference of the window and itself `lag` later, then in
    // place its cumulative mean normalised form.
    std::vector<double> d(std::size_t(maxLag) + 2, 1.0);
    double running = 0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = 0; i < window; ++i) {
            const double diff = double(s[from + std::size_t(i)]) - s[from + std::size_t(i + lag)];
            sum += diff * diff;
        }
        running += sum;
        d[std::size_t(lag)] = running > 0 ? sum * lag / running : 1.0;
    }
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (d[std::size_t(lag)] >= kRepeatThreshold) continue;
        while (lag + 1 <= maxLag && d[std::size_t(lag + 1)] < d[std::size_t(lag)]) ++lag;
        const double a = d[std::size_t(lag - 1)], b = d[std::size_t(lag)], c = d[std::size_t(lag + 1)];
        const double bend = a - 2 * b + c;
        const double shift = bend > 0 ? 0.5 * (a - c) / bend : 0.0;
        return float(lag + std::clamp(shift, -0.5, 0.5));
    }
    return 0.0f;
}

}  // namespace

std::vector<float> pitchTrack(const std::vector<float>& samples, int sampleRate) {
    const int window = sampleRate * 3 / 100;
    const int hop = sampleRate / 100;
    const int minLag = int(std::floor(float(sampleRate) / kHighestHz));
    const int maxLag = int(std::ceil(float(sampleRate) / kLowestHz));
    const std::size_t span = std::size_t(window + maxLag + 2);
    std::vector<float> track;
    if (samples.size() < span) return track;
    std::vector<float> loudness;
    for (std::size_t from = 0; from + span <= samples.size(); from += std::size_t(hop))
        loudness.push_back(energyDb(samples, from, std::size_t(window)));
    const float loudest = *std::max_element(loudness.begin(), loudness.end());
    for (std::size_t f = 0; f < loudness.size(); ++f) {
        float hz = 0;
        if (loudness[f] > loudest - kQuietBelowLoudestDb) {
            const float period = framePeriod(samples, f * std::size_t(hop), window, minLag, maxLag);
            if (period > 0) hz = float(sampleRate) / period;
        }
        track.push_back(hz);
    }
    // A period of half or twice the true one can repeat as clearly; such a
    // frame is put back into the octave of the line's median.
    std::vector<float> voiced;
    for (float hz : track)
        if (hz > 0) voiced.push_back(hz);
    if (voiced.empty()) return track;
    std::nth_element(voiced.begin(), voiced.begin() + long(voiced.size() / 2), voiced.end());
    const float median = voiced[voiced.size() / 2];
    for (float& hz : track) {
        if (hz > median * kOctaveSlip) hz *= 0.5f;
        if (hz > 0 && hz < median / kOctaveSlip) hz *= 2.0f;
    }
    return track;
}

float pitchRangeSemitones(const std::vector<float>& track) {
    std::vector<float> voiced;
    for (float hz : track)
        if (hz > 0) voiced.push_back(hz);
    if (voiced.size() < 3) return 0.0f;
    std::sort(voiced.begin(), voiced.end());
    auto at = [&](float share) { return voiced[std::size_t(std::lround(share * float(voiced.size() - 1)))]; };
    return 12.0f * std::log2(at(0.95f) / at(0.05f));
}

}  // namespace velloria::assets
