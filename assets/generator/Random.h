#pragma once
// A small seeded generator, so that scattered details land in the same place
// on every run.

#include <cstdint>

namespace velloria::assets {

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * float(next() % 1000000u) / 1000000.0f; }

private:
    std::uint32_t state_;
};

// A seed from a text, so each picture scatters differently.
inline std::uint32_t seedOf(const char* text) {
    std::uint32_t h = 2166136261u;
    for (; *text; ++text) h = (h ^ std::uint8_t(*text)) * 16777619u;
    return h ? h : 1u;
}

}  // namespace velloria::assets
