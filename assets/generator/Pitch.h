#pragma once
// The pitch of a voice, frame by frame, and how far it ranges.
//
// The track is a YIN estimate (the cumulative mean normalised difference) over
// 40 ms windows every 10 ms, between 70 and 600 Hz. A frame is voiced when it
// is within 30 dB of the line's loudest frame and its best period repeats
// clearly (a normalised difference under 0.15); other frames read 0. A frame
// more than 1.7 times off the line's median is taken an octave off and moved
// back by one.

#include <vector>

namespace velloria::assets {

// Hertz per 10 ms frame, 0 where unvoiced.
std::vector<float> pitchTrack(const std::vector<float>& samples, int sampleRate);

// Semitones from the 5th to the 95th percentile of the voiced frames; 0 with
// fewer than three of them.
float pitchRangeSemitones(const std::vector<float>& track);

}  // namespace velloria::assets
