#pragma once
// A picture's pixels in memory: width × height 32-bit words, each one ARGB
// (alpha in the top byte, blue in the lowest), colour not premultiplied,
// rows from the top, each row `stride()` words after the one before.
//
// This is how pixels cross the engine's boundary: decoded pictures, a
// texture's pixels, a frame read back. Move-only: a picture's pixels are
// copied only where copy() says so.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class Pixels {
public:
    Pixels() = default;
    // Every pixel transparent black. Empty when a side is not positive or
    // there is no memory for them.
    Pixels(int width, int height);
    // Pixels the caller writes in full before reading any (a decoder's rows).
    static Pixels forOverwrite(int width, int height);

    Pixels(Pixels&& other) noexcept;
    Pixels& operator=(Pixels&& other) noexcept;
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    [[nodiscard]] Pixels copy() const;

    bool empty() const { return !words_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Words from the start of one row to the start of the next.
    int stride() const { return width_; }

    std::span<uint32_t> words() { return {words_.get(), wordCount()}; }
    std::span<const uint32_t> words() const { return {words_.get(), wordCount()}; }
    uint32_t* row(int y) { return words_.get() + size_t(y) * size_t(stride()); }
    const uint32_t* row(int y) const { return words_.get() + size_t(y) * size_t(stride()); }
    // The pixel at column x of row y (from the top); both inside the picture.
    uint32_t at(int x, int y) const { return row(y)[x]; }
    uint8_t alphaAt(int x, int y) const { return uint8_t(at(x, y) >> 24); }
    // Some pixel is not fully opaque.
    bool anyTransparent() const;

private:
    Pixels(int width, int height, bool zeroed);
    size_t wordCount() const { return size_t(width_) * size_t(height_); }

    int width_ = 0, height_ = 0;
    std::unique_ptr<uint32_t[]> words_;
};

}  // namespace engine
