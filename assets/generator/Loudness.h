#pragma once
// The pack's mix: every sound is levelled by its RMS (as `sox FILE -n stats`
// reports it, in dB of full scale) to the level of its group, so voices sit
// clearly above the music beds and effects in between.

#include <vector>

namespace velloria::assets {

constexpr float kVoiceRmsDb = -17.0f;
constexpr float kEffectRmsDb = -21.0f;
constexpr float kMusicRmsDb = -25.0f;
// Highest sample level after levelling, a little under full scale.
constexpr float kPeakCeiling = 0.93f;

float rmsDb(const std::vector<float>& samples);

// Whether the sound's end runs on into its start.
enum class Ends { Open, Loop };

// Scales the samples to `targetRmsDb`, then holds peaks under kPeakCeiling
// with a smooth look-ahead limiter (no clipping, no click; across the seam
// too for a loop). Silence is left as it is.
void levelTo(std::vector<float>& samples, float targetRmsDb, Ends ends = Ends::Open);

}  // namespace velloria::assets
