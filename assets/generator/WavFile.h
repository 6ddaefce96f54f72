#pragma once
// 16-bit PCM WAV files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velloria::assets {

constexpr int kSampleRate = 22050;

struct WavData {
    int sampleRate = kSampleRate;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
};

// Writes mono samples (floats in -1..1, clipped) at the pack's sample rate.
bool writeMonoWav(const std::string& path, const std::vector<float>& samples);
// Reads a 16-bit PCM file; none when it is not one.
std::optional<WavData> readWav(const std::string& path);

}  // namespace velloria::assets
