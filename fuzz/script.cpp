// A launcher script, whatever it holds: parsed whole or refused at one line.

#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = fuzz::asText(data, size);
    const int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    desktop::ScriptError error{0, ""};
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
    }
    return 0;
}
