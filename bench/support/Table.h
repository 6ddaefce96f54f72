#pragma once
// Rows of the one table scripts/bench prints: a measure, ours, the baseline,
// their ratio, the goal and whether it is met. Every bench program prints its
// rows in this form; scripts/bench gathers the lines that start with "| ".

#include <cstdio>
#include <optional>
#include <string>

namespace bench {

// `decimals` places, then the unit.
inline std::string number(double value, int decimals, const char* unit = "") {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, value, unit);
    return buf;
}
inline std::string ms(double value) { return number(value, 2, " ms"); }
inline std::string fraction(double value) { return number(value, 3); }
inline std::string ratio(double ours, double base) { return base > 0 ? number(ours / base, 3) : "—"; }

inline std::string row(const std::string& measure, const std::string& ours, const std::string& baseline,
                       const std::string& ratioText, const std::string& goal, std::optional<bool> met) {
    return "| " + measure + " | " + ours + " | " + baseline + " | " + ratioText + " | " + goal + " | " +
           (met ? (*met ? "yes" : "**no**") : "—") + " |";
}
inline void printHeader() {
    std::printf("| measure | ours | baseline | ratio | goal | met |\n|---|---|---|---|---|---|\n");
}

}  // namespace bench
