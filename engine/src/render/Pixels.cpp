/*
 * Allocates, moves, copies and scans a block of 32-bit pixels. The size is recorded only once the
 * memory is there, so a failed allocation leaves an object without pixels instead of throwing.
 */
#include "engine/render/Pixels.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

Pixels::Pixels(int width, int height) : Pixels(width, height, true) {}

Pixels Pixels::forOverwrite(int width, int height) { return Pixels(width, height, false); }

Pixels::Pixels(int width, int height, bool zeroed) {
    if (width <= 0 || height <= 0) return;
    // Widened before multiplying: 50000 × 50000 would overflow an int.
    size_t count = size_t(width) * size_t(height);
    // The trailing () zeroes the words; without it they are indeterminate and must be written
    // before being read.
    words_.reset(zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count]);
    if (!words_) return;
    width_ = width;
    height_ = height;
}

Pixels::Pixels(Pixels&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      words_(std::move(other.words_)) {}

Pixels& Pixels::operator=(Pixels&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    words_ = std::move(other.words_);
    return *this;
}

Pixels Pixels::copy() const {
    Pixels out = forOverwrite(width_, height_);
    // When the allocation failed, the result goes back without pixels, so callers must check it.
    if (!out.empty()) std::copy_n(words_.get(), wordCount(), out.words_.get());
    return out;
}

bool Pixels::anyTransparent() const {
    // Blocks of words ANDed together, a loop the compiler makes vector code of:
    // an opaque picture (every background) is read whole, at memory speed.
    constexpr size_t kBlock = 64;
    constexpr uint32_t kOpaque = 0xFF000000u;
    std::span<const uint32_t> all = words();
    // For 130 words this is 128: two blocks, with the last two words left to any_of.
    size_t whole = all.size() - all.size() % kBlock;
    for (size_t start = 0; start < whole; start += kBlock) {
        uint32_t alphas = kOpaque;
        for (size_t i = 0; i < kBlock; ++i) alphas &= all[start + i];
        // A single alpha of 0xFE among the 64 clears a bit here.
        if ((alphas & kOpaque) != kOpaque) return true;
    }
    return std::any_of(all.begin() + static_cast<std::ptrdiff_t>(whole), all.end(),
                       [](uint32_t p) { return (p >> 24) != 0xFF; });
}

}  // namespace engine
