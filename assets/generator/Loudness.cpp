#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "WavFile.h"

namespace velloria::assets {

namespace {

// Half the limiter's window: gain changes are spread over about 2 x 4 ms,
// short enough to catch a plosive and long enough not to buzz.
constexpr std::size_t kReach = kSampleRate / 250;

// Sliding minimum of `values` over [i - reach, i + reach], wrapping round the
// ends for a loop and clamping to them otherwise.
std::vector<float> slidingMinimum(const std::vector<float>& values, std::size_t reach, Ends ends) {
    const std::size_t n = values.size();
    const long r = long(reach);
    auto at = [&](long i) {
        if (ends == Ends::Loop) return values[std::size_t(((i % long(n)) + long(n)) % long(n))];
        return values[std::size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    std::vector<float> out(n);
    std::deque<std::pair<long, float>> window;  // increasing values, oldest first
    for (long i = -r; i < long(n) + r; ++i) {
        const float v = at(i);
        while (!window.empty() && window.back().second >= v) window.pop_back();
        window.emplace_back(i, v);
        const long centre = i - r;
        if (centre < 0) continue;
        while (window.front().first < centre - r) window.pop_front();
        out[std::size_t(centre)] = window.front().second;
    }
    return out;
}

// Moving average over [i - reach / 2, i + reach / 2], ends as above.
std::vector<float> movingAverage(const std::vector<float>& values, std::size_t reach, Ends ends) {
    const std::size_t n = values.size();
    const long h = long(reach / 2);
    auto at = [&](long i) {
        if (ends == Ends::Loop) return double(values[std::size_t(((i % long(n)) + long(n)) % long(n))]);
        return double(values[std::size_t(std::clamp(i, 0L, long(n) - 1))]);
    };
    std::vector<float> out(n);
    double sum = 0;
    for (long i = -h; i <= h; ++i) sum += at(i);
    for (long i = 0; i < long(n); ++i) {
        out[std::size_t(i)] = float(sum / double(2 * h + 1));
        sum += at(i + h + 1) - at(i - h);
    }
    return out;
}

}  // namespace

float rmsDb(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? -INFINITY : float(10.0 * std::log10(sum / double(samples.size())));
}

void levelTo(std::vector<float>& samples, float targetRmsDb, Ends ends) {
    const float now = rmsDb(samples);
    if (!std::isfinite(now)) return;
    const float gain = std::pow(10.0f, (targetRmsDb - now) / 20.0f);
    // The gain each sample allows; the minimum over a window, then averaged
    // over half of it, stays at or under every sample's own allowance.
    std::vector<float> allowed(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float peak = std::fabs(samples[i]) * gain;
        allowed[i] = peak > kPeakCeiling ? kPeakCeiling / peak : 1.0f;
    }
    const std::vector<float> smooth = movingAverage(slidingMinimum(allowed, kReach, ends), kReach, ends);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] *= gain * smooth[i];
}

}  // namespace velloria::assets
