// A launcher script, whatever it holds: parsed whole or refused at one line.

#include "Script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::asText(data, size);
    const int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    desktop::ScriptError error{0, "", ""};
    auto commands = desktop::parseScript(source, error);
    if (!commands) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.message.empty());
        return 0;
    }
    int previous = 0;
    for (const auto& c : *commands) {
        FUZZ_CHECK(c.line > previous && c.line <= lines);
        previous = c.line;
        for (double v : c.numbers) FUZZ_CHECK(std::isfinite(v));
        FUZZ_CHECK(c.index >= 0);
        // The launcher turns a wait into frames (an int, 60 a second or fewer) and
        // adds clock steps up as milliseconds held in 64 bits.
        if (c.kind == desktop::Command::Kind::Wait) FUZZ_CHECK(c.numbers[0] * 60 < INT_MAX);
        if (c.kind == desktop::Command::Kind::Clock) FUZZ_CHECK(c.numbers[0] < 0x1p53);
    }
    return 0;
}
