#pragma once
// A livelier, younger delivery of a spoken line.
//
// The line is replayed at a varying speed: a steady step up makes the voice
// higher and its timbre smaller (younger), and on top the speed follows the
// line's own pitch so that its rises and falls grow wider, while each spoken
// stretch (voiced frames with gaps under 80 ms) gets a rise to a peak and a
// fall to its end, the shape of an exclamation. The speed changes smoothly
// from frame to frame, so nothing clicks. Deterministic: the same samples
// give the same result.

#include <vector>

namespace velloria::assets {

struct Liveliness {
    float stepUpSemitones = 4.0f;  // the whole line higher
    float widening = 1.8f;         // the line's own pitch movements, times this
    float peakSemitones = 3.0f;    // the exclamation's rise above the step, and
    float fallSemitones = 3.0f;    // its fall below it at the end of a stretch
};

std::vector<float> livelier(const std::vector<float>& line, int sampleRate, const Liveliness& how = {});

}  // namespace velloria::assets
