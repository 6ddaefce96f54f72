/*
 * Raises and exaggerates the intonation of a spoken line by reading its samples at a varying
 * speed. pitchTrack supplies one pitch value per frame; speedContour turns those into semitones of
 * speed-up, laying exclamation over each spoken stretch; livelier then walks the input by that
 * contour and takes each output sample from sampleAt. Pitch and duration change together, so a
 * line played faster also comes out shorter.
 */
#include "Intonation.h"

#include <algorithm>
#include <cmath>

#include "Pitch.h"

namespace velloria::assets {

namespace {

constexpr int kFramesPerSecond = 100;  // the pitch track's
// 80 ms at 100 frames a second. Eight unvoiced frames in a row are bridged; the ninth ends the
// stretch.
constexpr int kLongestGapFrames = 8;
constexpr int kSmoothingFrames = 1;  // each side

// The exclamation over a stretch, at u from 0 (its start) to 1 (its end):
// from the step up to the peak at a third, then down past the step.
float exclamation(float u, const Liveliness& how) {
    constexpr float kPeakAt = 0.35f;
    constexpr float kPi = 3.14159265f;
    // Both parts are raised cosines with zero slope where they meet, so the curve has no corner at
    // the peak. With the defaults it runs from 0 up to 3 and then down to -3.
    if (u < kPeakAt) return how.peakSemitones * 0.5f * (1.0f - std::cos(kPi * u / kPeakAt));
    const float v = (u - kPeakAt) / (1.0f - kPeakAt);
    const float bend = 0.5f * (1.0f - std::cos(kPi * v));
    return how.peakSemitones + (-how.fallSemitones - how.peakSemitones) * bend;
}

// Semitones of speed-up per pitch frame.
std::vector<float> speedContour(const std::vector<float>& track, const Liveliness& how) {
    const std::size_t n = track.size();
    std::vector<float> voiced;
    for (float hz : track)
        if (hz > 0) voiced.push_back(hz);
    std::vector<float> shift(n, how.stepUpSemitones);
    if (voiced.empty()) return shift;
    std::sort(voiced.begin(), voiced.end());
    const float median = voiced[voiced.size() / 2];

    // The line's own movement, widened; unvoiced frames keep the last value.
    float own = 0;
    for (std::size_t f = 0; f < n; ++f) {
        if (track[f] > 0) own = 12.0f * std::log2(track[f] / median);
        // The original pitch already contributes 1 x own, so just the excess is added: a note 5
        // semitones above the median with widening 1.8 gets 4 more and lands 9 above it, before
        // the step.
        shift[f] += (how.widening - 1.0f) * own;
    }
    // An exclamation over each spoken stretch.
    std::size_t f = 0;
    while (f < n) {
        if (track[f] <= 0) {
            ++f;
            continue;
        }
        std::size_t end = f, gap = 0;
        for (std::size_t g = f; g < n && gap <= kLongestGapFrames; ++g) {
            if (track[g] > 0) {
                end = g + 1;
                gap = 0;
            } else {
                ++gap;
            }
        }
        const float length = float(end - f);
        for (std::size_t g = f; g < end; ++g) shift[g] += exclamation(float(g - f) / length, how);
        f = end;
    }
    // Smoothed, so the speed never jumps.
    std::vector<float> smooth(n);
    for (std::size_t g = 0; g < n; ++g) {
        // An average of three frames, fewer at the ends: an abrupt change from -3 to 0 becomes -3,
        // -2, -1, 0.
        const std::size_t from = g >= kSmoothingFrames ? g - kSmoothingFrames : 0;
        const std::size_t to = std::min(n, g + kSmoothingFrames + 1);
        float sum = 0;
        for (std::size_t k = from; k < to; ++k) sum += shift[k];
        smooth[g] = sum / float(to - from);
    }
    return smooth;
}

// Catmull-Rom between samples i and i + 1.
float sampleAt(const std::vector<float>& s, double position) {
    const long i = long(std::floor(position));
    const float t = float(position - double(i));
    // Indexes past either end repeat the edge sample, so the first and last spans still have four
    // points; s must not be empty.
    auto at = [&](long k) { return s[std::size_t(std::clamp(k, 0L, long(s.size()) - 1))]; };
    const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c = -0.5f * p0 + 0.5f * p2;
    return ((a * t + b) * t + c) * t + p1;
}

}  // namespace

std::vector<float> livelier(const std::vector<float>& line, int sampleRate, const Liveliness& how) {
    if (line.size() < 2) return line;
    const std::vector<float> contour = speedContour(pitchTrack(line, sampleRate), how);
    const double samplesPerFrame = double(sampleRate) / kFramesPerSecond;
    auto semitonesAt = [&](double position) {
        if (contour.empty()) return how.stepUpSemitones;
        const double frame = std::clamp(position / samplesPerFrame, 0.0, double(contour.size() - 1));
        const std::size_t i = std::size_t(frame);
        const std::size_t j = std::min(i + 1, contour.size() - 1);
        const float t = float(frame - double(i));
        return contour[i] + (contour[j] - contour[i]) * t;
    };
    std::vector<float> out;
    out.reserve(line.size());
    for (double position = 0; position < double(line.size() - 1);) {
        out.push_back(sampleAt(line, position));
        // 12 semitones double the step and 4 make it about 1.26. The step is positive, so the
        // position keeps advancing.
        position += std::exp2(double(semitonesAt(position)) / 12.0);
    }
    return out;
}

}  // namespace velloria::assets
