#pragma once
// Pictures made inside the tests: pixels with known colours or noise, picture files
// written to a temporary folder (TempDir), and a hand-written baseline TIFF.

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "engine/core/Geometry.h"
#include "engine/render/Pixels.h"
#include "render/SdlAccess.h"

namespace testpics {

inline uint32_t argb(engine::Color4B c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

inline engine::Color4B pixelAt(const engine::Pixels& s, int x, int y) {
    uint32_t p = s.at(x, y);
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

// Pixels in four colours: top-left, top-right, bottom-left, bottom-right
// (rows counted from the top, as stored).
inline engine::Pixels quadrants(int w, int h, engine::Color4B tl, engine::Color4B tr, engine::Color4B bl,
                                engine::Color4B br) {
    engine::Pixels s(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < w; ++x) {
            bool top = y < h / 2, left = x < w / 2;
            row[x] = argb(top ? (left ? tl : tr) : (left ? bl : br));
        }
    }
    return s;
}

inline engine::Pixels solid(int w, int h, engine::Color4B c) { return quadrants(w, h, c, c, c, c); }

// Straight-alpha noise from a fixed sequence, all opaque if `opaque`. Else
// runs of nine clear or opaque pixels (longer than a SIMD row of eight) among
// single alphas of every level; the kind shifts from row to row, so that even
// a picture one pixel wide has each.
inline engine::Pixels noise(int w, int h, uint32_t seed, bool opaque) {
    engine::Pixels s(w, h);
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int y = 0; y < h; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t kind = uint32_t(x / 9 + y) % 4, a = kind == 0 ? 0 : kind == 1 ? 255 : next() & 0xFF;
            row[x] = ((opaque ? 255 : a) << 24) | (next() & 0xFFFFFF);
        }
    }
    return s;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string savePng(const engine::Pixels& s, const std::string& path) {
    IMG_SavePNG(engine::surfaceOver(s).get(), path.c_str());
    return readFile(path);
}

inline std::string saveJpeg(const engine::Pixels& s, const std::string& path) {
    IMG_SaveJPG(engine::surfaceOver(s).get(), path.c_str(), 95);
    return readFile(path);
}

// A minimal uncompressed baseline RGB TIFF (little-endian, one strip) of an
// picture's pixels, alpha dropped.
inline std::string tiffOf(const engine::Pixels& s) {
    std::string b;
    auto u16 = [&](uint32_t v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t w = s.width(), h = s.height(), entries = 10;
    const uint32_t ifd = 8, bitsAt = ifd + 2 + entries * 12 + 4, dataAt = bitsAt + 6;
    b += "II*";
    b.push_back('\0');
    u32(ifd);
    u16(entries);
    auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 3, 1, w);          // ImageWidth
    entry(257, 3, 1, h);          // ImageLength
    entry(258, 3, 3, bitsAt);     // BitsPerSample 8,8,8
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, dataAt);     // StripOffsets
    entry(277, 3, 1, 3);          // SamplesPerPixel
    entry(278, 3, 1, h);          // RowsPerStrip
    entry(279, 4, 1, w * h * 3);  // StripByteCounts
    entry(284, 3, 1, 1);          // chunky
    u32(0);                       // no next IFD
    u16(8);
    u16(8);
    u16(8);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            engine::Color4B c = pixelAt(s, x, y);
            b.push_back(char(c.r));
            b.push_back(char(c.g));
            b.push_back(char(c.b));
        }
    return b;
}

// Colour type byte of a PNG file's IHDR: 2 = RGB, 6 = RGBA.
inline int pngColourType(const std::string& bytes) {
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

inline bool near(engine::Color4B got, engine::Color4B want, int tolerance) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a);
}

}  // namespace testpics

namespace engine {
inline std::ostream& operator<<(std::ostream& os, Color4B c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
