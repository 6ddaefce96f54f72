/*
 * Turns the command line into an Options value, or into an error text and no value. parseOptions
 * goes through the arguments once from left to right and stops at the first bad one; numbers pass
 * through parseNumber, and a frame size through isPlayableFrame as well. Combinations are judged
 * only after the last argument, so the order of options does not matter. hostAdsMode then works on
 * the parsed result, joining the ads mode and the seed, which come from two separate options.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace desktop {
namespace {

// Succeeds only if the whole text is the number: "12x", " 12", "+12" and an empty text all fail. A
// value too large for T fails too instead of wrapping round, so the type of `out` sets the
// accepted range.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty items are dropped, so "a,,b," gives a and b. Spaces are kept as part of an item.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

// The aspect test multiplies instead of dividing, because a whole-number division would lose the
// remainder: 400x1201 is refused (1201 > 1200), although 1201 / 400 is 3. The test on
// kMaxFrameSide comes first and keeps the product small enough for an int.
bool isPlayableFrame(int width, int height) {
    int shortSide = std::min(width, height), longSide = std::max(width, height);
    return shortSide >= kMinFrameSide && longSide <= kMaxFrameSide && longSide <= kMaxFrameAspect * shortSide;
}

// The defaults and frame limits in this text are typed out by hand; a change to Options or to the
// kMin and kMax constants has to be repeated here.
const char* usage() {
    return "usage: velloria [options]\n"
           "  --headless            no window (also the default without a display)\n"
           "  --window              a window also with --script, which then drives it (window-size, click)\n"
           "  --frame WxH           window size in points (default 768x1024): each side 200 to 4096,\n"
           "                        the long side at most 3 times the short one\n"
           "  --data DIR            data folder: settings, ads.data, gallery (default ./velloria-data)\n"
           "  --script FILE         run a script of commands, then exit\n"
           "  --trace FILE          write every host call and callback as JSON lines\n"
           "  --log FILE            write the debug log to FILE\n"
           "  --now-ms N            start the game's clock at N ms since the epoch\n"
           "  --ads MODE            simulated ad networks: none, fill, nofill or random (default nofill);\n"
           "                        random fills or fails each request, the same way for the same --seed\n"
           "  --network on|off      what the host reports as network status (default on)\n"
           "  --installed LIST      comma-separated packages the host reports installed\n"
           "  --config-server URL   fetch the game configuration from URL through the loading scene\n"
           "  --play-game-scene     with --config-server: lead through the play-game scene\n"
           "  --gate-links          the parental gate before every way out of the game (more games,\n"
           "                        privacy pages, store links, sharing), as a children's-store build has it\n"
           "  --user FILE           sign in the user in FILE (line 1 e-mail address, line 2 token)\n"
           "  --seed N              replace the random source by a generator seeded with N\n"
           "  --soak N              play the whole loop N times headless, choices drawn from --seed (0 without),\n"
           "                        no screenshots; prints memory figures after every loop\n"
           "  --dumps-only          the demo writes its dumps (JSON) without screenshots and paints no frame\n"
           "  --self-test           run the ad service's self-test on a fresh service, print its report, exit\n"
           "  --help                this text\n";
}

// Leaves `error` untouched on success. When an option is repeated, the later value replaces the
// earlier one. --help does not end the parsing, so a bad argument after it still makes the call
// fail.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option. It moves `i` on, so the loop does not read
        // the value as an option of its own.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--play-game-scene") {
            o.playGameScene = true;
        } else if (arg == "--gate-links") {
            o.gateLinks = true;
        } else if (arg == "--frame") {
            // The message set by value() stands here; the numeric options below replace it with
            // one that says what they take.
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // The npos test must come first. npos + 1 wraps to 0, so without it a plain "768"
            // would be read twice and pass as 768x768. A second x, as in "768x1024x2", fails
            // because "1024x2" is not wholly a number.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0) {
                error = "--frame takes WxH, e.g. 768x1024";
                return std::nullopt;
            }
            // A well-formed size can still be out of bounds, and gets its own message naming the
            // limits: 300x1000 is refused because 1000 is more than 3 times 300.
            if (!isPlayableFrame(o.width, o.height)) {
                error = "--frame " + v + " is refused: each side must be " + std::to_string(kMinFrameSide) + " to " +
                        std::to_string(kMaxFrameSide) + " points, the long side at most " +
                        std::to_string(kMaxFrameAspect) + " times the short one";
                return std::nullopt;
            }
        } else if (arg == "--dumps-only") {
            o.dumpsOnly = true;
        } else if (arg == "--self-test") {
            o.selfTest = true;
        } else if (arg == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (arg == "--trace") {
            if (!value(o.traceFile)) return std::nullopt;
        } else if (arg == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (arg == "--now-ms") {
            // Milliseconds since the epoch do not fit in 32 bits. The local variable lets o.nowMs
            // stay empty unless a valid number was given.
            int64_t n = 0;
            if (!value(v) || !parseNumber(v, n)) {
                error = "--now-ms takes a whole number of milliseconds";
                return std::nullopt;
            }
            o.nowMs = n;
        } else if (arg == "--ads") {
            if (!value(o.ads)) return std::nullopt;
            if (o.ads != "none" && o.ads != "fill" && o.ads != "nofill" && o.ads != "random") {
                error = "--ads takes none, fill, nofill or random";
                return std::nullopt;
            }
        } else if (arg == "--network") {
            if (!value(v) || (v != "on" && v != "off")) {
                error = "--network takes on or off";
                return std::nullopt;
            }
            o.network = v == "on";
        } else if (arg == "--installed") {
            if (!value(v)) return std::nullopt;
            o.installed = splitList(v);
        } else if (arg == "--config-server") {
            if (!value(o.configServer)) return std::nullopt;
        } else if (arg == "--user") {
            if (!value(o.userFile)) return std::nullopt;
        } else if (arg == "--seed") {
            // Being unsigned, it refuses "-1", and 4294967296 is out of range. A seed of 0 is
            // valid and differs from no seed, which leaves the optional empty.
            uint32_t n = 0;
            if (!value(v) || !parseNumber(v, n)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = n;
        } else if (arg == "--soak") {
            // 0 in soakLoops means that no soak was asked for, so it cannot be accepted as a
            // value.
            if (!value(v) || !parseNumber(v, o.soakLoops) || o.soakLoops < 1) {
                error = "--soak takes a number of loops, at least 1";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // The first conflict found decides the message: --soak with --script is reported here even
    // when --dumps-only is also given.
    if (o.soakLoops > 0 && !o.scriptFile.empty()) {
        error = "--soak plays its own loop: it takes no --script";
        return std::nullopt;
    }
    if (o.dumpsOnly && (o.window || o.soakLoops > 0 || !o.scriptFile.empty())) {
        error = "--dumps-only is for the headless demo: it takes no --window, --script or --soak";
        return std::nullopt;
    }
    // --window with --script is allowed and passes all three checks.
    if (o.window && (o.headless || o.soakLoops > 0)) {
        error = "--window takes no --headless or --soak";
        return std::nullopt;
    }
    return o;
}

// With --seed 7, "random" becomes "random:7". The other modes pass through unchanged and ignore
// both seeds.
std::string hostAdsMode(const Options& options, uint32_t fallbackSeed) {
    if (options.ads != "random") return options.ads;
    return "random:" + std::to_string(options.seed.value_or(fallbackSeed));
}

}  // namespace desktop
