#pragma once
// A look-ahead peak limiter: turns the mixer's 32-bit sums into 16-bit
// samples whose peaks stay at or under a ceiling, without clipping.
//
// The output is the input delayed by `lookaheadFrames`. While a frame waits in
// the delay, the gain already falls towards what that frame needs, along a
// straight ramp as long as the delay, so the gain is down when the peak comes
// out; afterwards it rises back to 1 smoothly, losing a fraction of what it
// lacks each frame (`releaseFrames` is the time constant). The gain is one for
// both channels of a frame, so the stereo picture stays. Sums that never pass
// the ceiling come out unchanged, only delayed.
//
// The arithmetic is in integers (gains in 1/2^30), so the ceiling holds
// exactly and the output is the same on every machine. Lookahead 0 lowers the
// gain at the peak itself: no delay, and a gain that still never clips.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PeakLimiter {
public:
    static constexpr int kOutputChannels = 2;

    PeakLimiter(int lookaheadFrames, int releaseFrames, int32_t ceiling);

    // Interleaved stereo, whole frames; out is as long as sum.
    void process(std::span<const int32_t> sum, std::span<int16_t> out);

    int lookaheadFrames() const { return lookahead_; }
    int32_t ceiling() const { return ceiling_; }

private:
    using Gain = int64_t;  // 1.0 is kUnity
    static constexpr Gain kUnity = Gain{1} << 30;

    struct Held {
        int64_t frame;
        Gain gain;
    };

    // The gain the frame needs, after the release from the one before.
    Gain wanted(int32_t left, int32_t right);
    // The least wanted gain of the last lookahead + 1 frames.
    Gain heldMinimum(Gain wantedNow);

    const int lookahead_;
    const int32_t ceiling_;
    Gain releaseKeep_;  // the part of the missing gain that is still missing a frame later
    Gain released_ = kUnity;
    int64_t frame_ = 0;
    std::vector<Held> minima_;  // rising gains, oldest first; a ring of lookahead + 1
    size_t minimaFirst_ = 0;
    size_t minimaCount_ = 0;
    std::vector<Gain> ramp_;  // the held minima of the last lookahead + 1 frames
    Gain rampSum_;
    std::vector<int32_t> delay_;  // lookahead frames of input, interleaved
    size_t delayAt_ = 0;
};

}  // namespace engine
