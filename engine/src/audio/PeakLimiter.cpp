#include "audio/PeakLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace engine {

PeakLimiter::PeakLimiter(int lookaheadFrames, int releaseFrames, int32_t ceiling)
    : lookahead_(std::max(0, lookaheadFrames)),
      ceiling_(std::clamp<int32_t>(ceiling, 1, 32767)),
      releaseKeep_(static_cast<Gain>(std::floor(std::exp(-1.0 / std::max(1, releaseFrames)) * kUnity))),
      minima_(static_cast<size_t>(lookahead_) + 1),
      ramp_(static_cast<size_t>(lookahead_) + 1, kUnity),
      rampSum_(kUnity * (lookahead_ + 1)),
      delay_(static_cast<size_t>(lookahead_) * kOutputChannels, 0) {}

PeakLimiter::Gain PeakLimiter::wanted(int32_t left, int32_t right) {
    const int64_t peak = std::max(std::llabs(left), std::llabs(right));
    const Gain needed = peak > ceiling_ ? int64_t{ceiling_} * kUnity / peak : kUnity;  // rounds down
    // The release rounds the missing part down, so the gain always comes back to 1.
    const Gain recovering = kUnity - (kUnity - released_) * releaseKeep_ / kUnity;
    released_ = std::min(needed, recovering);
    return released_;
}

// A queue of gains that rise from its front, so the front is the minimum; each
// gain leaves once it is older than the window.
PeakLimiter::Gain PeakLimiter::heldMinimum(Gain wantedNow) {
    const size_t size = minima_.size();
    if (minimaCount_ > 0 && minima_[minimaFirst_].frame <= frame_ - static_cast<int64_t>(size)) {
        minimaFirst_ = (minimaFirst_ + 1) % size;
        --minimaCount_;
    }
    while (minimaCount_ > 0 && minima_[(minimaFirst_ + minimaCount_ - 1) % size].gain >= wantedNow) --minimaCount_;
    minima_[(minimaFirst_ + minimaCount_) % size] = {frame_, wantedNow};
    ++minimaCount_;
    return minima_[minimaFirst_].gain;
}

void PeakLimiter::process(std::span<const int32_t> sum, std::span<int16_t> out) {
    assert(out.size() >= sum.size() && sum.size() % kOutputChannels == 0);
    const size_t window = ramp_.size();
    for (size_t i = 0; i < sum.size(); i += kOutputChannels) {
        const Gain held = heldMinimum(wanted(sum[i], sum[i + 1]));
        // The mean of the held minima of the window is at most the gain wanted
        // by the frame that leaves the delay now: every one of them covers it.
        Gain& slot = ramp_[static_cast<size_t>(frame_) % window];
        rampSum_ += held - slot;
        slot = held;
        const Gain gain = rampSum_ / static_cast<Gain>(window);
        for (int c = 0; c < kOutputChannels; ++c) {
            int32_t leaving = sum[i + static_cast<size_t>(c)];
            if (!delay_.empty()) std::swap(leaving, delay_[delayAt_ + static_cast<size_t>(c)]);
            // Towards zero, so the ceiling is never passed.
            const int64_t scaled = leaving * gain / kUnity;
            out[i + static_cast<size_t>(c)] = static_cast<int16_t>(std::clamp<int64_t>(scaled, -32768, 32767));
        }
        if (!delay_.empty()) delayAt_ = (delayAt_ + kOutputChannels) % delay_.size();
        ++frame_;
    }
}

}  // namespace engine
