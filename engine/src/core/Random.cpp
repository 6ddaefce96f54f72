#include "engine/core/Random.h"

#include <cstdlib>
#include <memory>
#include <random>

namespace engine {
namespace {
RandomSource& installed() {
    static RandomSource source;
    return source;
}
}  // namespace

uint32_t random32() {
    const RandomSource& source = installed();
    return source ? source() : arc4random();
}

float random01() {
    // 24 bits fill a float's mantissa exactly; more would round up to 1.0.
    return static_cast<float>(random32() >> 8) * (1.0f / 16777216.0f);
}

RandomSource setRandomSource(RandomSource source) {
    RandomSource previous = std::move(installed());
    installed() = std::move(source);
    return previous;
}

RandomSource sequenceSource(std::vector<uint32_t> values) {
    struct Replay {
        std::vector<uint32_t> values;
        size_t next = 0;
    };
    // Shared, as the seeded source: copies of a source draw from one stream.
    auto replay = std::make_shared<Replay>(Replay{std::move(values)});
    return [replay]() -> uint32_t {
        if (replay->values.empty()) return 0;
        uint32_t v = replay->values[replay->next];
        replay->next = (replay->next + 1) % replay->values.size();
        return v;
    };
}

RandomSource seededSource(uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<uint32_t>((*engine)()); };
}

}  // namespace engine
