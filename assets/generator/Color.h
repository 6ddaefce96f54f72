/*
 * A small value type whose operations return new colours.
 */
#pragma once
// Straight-alpha colour with components in 0..1.

#include <optional>
#include <string>

namespace velloria::assets {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static std::optional<Color> parse(const std::string& text);  // "#rrggbb" or "#rrggbbaa"
    // Channels are 0..255 but alpha is already 0..1.
    static Color rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color mix(const Color& other, float t) const;
    // White is opaque, so blending raises a translucent alpha too: 0.5 with t 0.5 gives 0.75.
    Color lighter(float t) const { return mix(white(), t); }
    Color darker(float t) const { return mix(black(), t); }

    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace velloria::assets
