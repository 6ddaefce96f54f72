#pragma once
// The one source of randomness for the whole program.
//
// arc4random by default. Tests install a fixed sequence; scripted runs
// (`--seed N`) install a seeded generator so a run can be replayed exactly.
// Install sources at start-up or from the main thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using RandomSource = std::function<uint32_t()>;

// A uniform 32-bit number from the installed source.
uint32_t random32();
// A uniform float in [0, 1): the top 24 bits of random32(), so 1.0 never appears.
float random01();

// An empty function restores arc4random. Returns the previous source.
RandomSource setRandomSource(RandomSource source);

// Replays the values in order, starting over after the last; an empty list gives 0.
// Copies of a returned source share one position in the stream.
RandomSource sequenceSource(std::vector<uint32_t> values);
// A Mersenne Twister seeded with `seed`: the same seed gives the same numbers.
RandomSource seededSource(uint32_t seed);

}  // namespace engine
