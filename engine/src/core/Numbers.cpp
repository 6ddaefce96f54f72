#include "engine/core/Numbers.h"

#include <charconv>

namespace engine {

std::optional<double> parseLeadingNumber(std::string_view text, std::size_t* used) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    // from_chars takes a '-' but no '+'; a sign followed by another sign is no number.
    if (at < text.size() && text[at] == '+' && (at + 1 >= text.size() || text[at + 1] != '-')) ++at;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    if (used) *used = static_cast<std::size_t>(end - text.data());
    return value;
}

namespace {
std::string formatted(double value, std::chars_format format, int precision) {
    char buffer[400];  // the longest fixed form of a double, with its decimals
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}
}  // namespace

std::string formatNumber(double value, int significant) {
    return formatted(value, std::chars_format::general, significant);
}

std::string formatFixed(double value, int decimals) { return formatted(value, std::chars_format::fixed, decimals); }

}  // namespace engine
