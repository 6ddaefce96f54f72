#pragma once
// Sound effects and short looping tunes, synthesised from a few oscillators,
// filtered noise and envelopes.

#include <string>
#include <vector>

namespace velloria::assets {

// Mono samples at the pack's rate; empty for an unknown kind.
std::vector<float> synthEffect(const std::string& kind);
std::vector<float> synthMusic(const std::string& tune);
// A wordless two-note chirp, used when speech is not available.
std::vector<float> synthChirp(int variant);

}  // namespace velloria::assets
