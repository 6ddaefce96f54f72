#pragma once
// Sound effects and looping tunes, synthesised from a few oscillators,
// filtered noise and envelopes.

#include <string>
#include <vector>

#include "Loudness.h"

namespace velloria::assets {

struct Sound {
    std::vector<float> samples;  // mono at the pack's rate, not yet levelled
    Ends ends = Ends::Open;      // Loop when the game plays it over and over
};

// None (no samples) for an unknown kind or tune.
Sound synthEffect(const std::string& kind);
Sound synthMusic(const std::string& tune);

}  // namespace velloria::assets
