#pragma once
// The launcher's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    bool window = false;  // --window: a window even under a script
    int width = 768, height = 1024;
    std::string dataDir = "velloria-data";
    std::string scriptFile;
    std::string traceFile;
    std::string logFile;
    std::optional<int64_t> nowMs;
    std::string ads = "nofill";  // none | fill | nofill | random
    bool network = true;
    std::vector<std::string> installed;
    std::string configServer;
    // A file naming the signed-in user: the e-mail address on its first line,
    // the game-services token on its second (secrets stay off the command line).
    std::string userFile;
    bool playGameScene = false;
    bool gateLinks = false;  // --gate-links: the parental gate before every way out of the game
    std::optional<uint32_t> seed;
    int soakLoops = 0;  // --soak N: play the loop N times headless
    // --dumps-only: the demo writes its dumps and no screenshots, and no frame
    // is painted (the game still runs every frame): for tests that read only the dumps.
    bool dumpsOnly = false;
    bool selfTest = false;
    bool help = false;
};

// Frames the game can be drawn in: beyond these the renderer's buffers grow
// past what a device has, and a tall, thin frame makes the content scale so
// small that every picture is drawn many times up. Every device frame the game
// plays at (the phones from 480x800 to 1440x3200, the tablets to 2048x2732,
// and 1024x768) is inside.
constexpr int kMinFrameSide = 200;
constexpr int kMaxFrameSide = 4096;
constexpr int kMaxFrameAspect = 3;
bool isPlayableFrame(int width, int height);

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();
// The ads mode as the host takes it: "random" carries its seed ("random:SEED"),
// the launcher's --seed or, without one, `fallbackSeed`.
std::string hostAdsMode(const Options& options, uint32_t fallbackSeed);

}  // namespace desktop
