/*
 * Reads hex colour text into 0..1 components and blends two colours in a straight line, alpha
 * included.
 */
#include "Color.h"

#include <cstdio>

namespace velloria::assets {

// The length is checked too because sscanf would accept text after the last digit.
std::optional<Color> Color::parse(const std::string& text) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3)
        return Color::rgb(int(r), int(g), int(b));
    if (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4)
        return Color::rgb(int(r), int(g), int(b), a / 255.0f);
    return std::nullopt;
}

Color Color::mix(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

}  // namespace velloria::assets
