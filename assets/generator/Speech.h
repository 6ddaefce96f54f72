#pragma once
// Spoken lines through the espeak-ng program.

#include <optional>
#include <string>
#include <vector>

namespace velloria::assets {

struct Voice {
    std::string name = "en-us+f3";
    int pitch = 62;   // 0..99
    int speed = 150;  // words per minute
};

class Speaker {
public:
    // `workDirectory` holds the program's output files for a moment.
    Speaker(std::string program, std::string workDirectory);

    // Mono samples at the pack's rate, trimmed and levelled; none when the
    // program is missing or fails.
    std::optional<std::vector<float>> speak(const std::string& text, const Voice& voice) const;

private:
    std::string program_;
    std::string workDirectory_;
};

}  // namespace velloria::assets
