#pragma once
// The launcher's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    int width = 768, height = 1024;
    std::string dataDir = "velloria-data";
    std::string scriptFile;
    std::string traceFile;
    std::string logFile;
    std::optional<int64_t> nowMs;
    std::string ads = "nofill";       // none | fill | nofill
    bool network = true;
    std::vector<std::string> installed;
    std::string configServer;
    bool playGameScene = false;
    std::optional<uint32_t> seed;
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace desktop
