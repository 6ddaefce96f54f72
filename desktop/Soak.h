#pragma once
// The soak: the game's whole loop played over and over headless, by the same
// real touches as the demo, with the girl and the choices of every loop drawn
// from a seed. An ad the host shows is closed by a tap on its close button
// before the next touch, as a player would.
//
// The game loads each interstitial placement at launch and again after each
// show, but not after a failed load. From the second loop on the soak plays
// networks that cache their next ad on their own: before each loop it has the
// host report each placement with no ad ready or loading ready or failed, at
// random. After every loop a line of figures goes to standard output (resident memory, textures cached, game time), and
// a summary at the end compares the resident memory of the last loop with that after the first loops, once they have
// warmed up.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PlayLoop.h"
#include "Script.h"
#include "engine/core/Geometry.h"

namespace desktop {

class Soak {
public:
    // The resident set climbs by some 7% over the first twenty-odd loops, as
    // the JVM's heap and the allocator's arenas warm up, and then moves within
    // a band of some ±3% from loop to loop (which pictures are still mapped
    // when the loop ends). So the summary holds the median of the last
    // kWindow loops against the median of the kWindow loops after
    // kReferenceLoop, rather than one loop against another.
    static constexpr int kReferenceLoop = 20;
    static constexpr int kWindow = 10;

    struct Hooks {
        // Runs commands in order; 0 when they ran, 2 with `error` set when one failed.
        std::function<int(const std::vector<Command>&, std::string& error)> run;
        std::function<bool()> adShowing;
        engine::Vec2 adClose;  // a point on the shown ad's close button, in window points
    };

    Soak(int loops, uint32_t seed, Hooks hooks) : loops_(loops), random_(seed), hooks_(std::move(hooks)) {}

    // Plays from the main menu; returns 0, or 2 with `error` naming what failed.
    int run(std::string& error);

private:
    LoopChoices drawChoices();
    // The host callbacks of the networks caching again, as script lines, for
    // the placements the game has left without an ad.
    std::string cacheAgain(std::string& drawn);
    int pick(int first, int last);
    int play(const std::string& script, std::string& error);
    int closeShownAd(std::string& error);
    void report(int loop, const LoopChoices& c, const std::string& cached, double loopSeconds);
    void summarise() const;

    int loops_;
    std::mt19937 random_;
    Hooks hooks_;
    int adsClosed_ = 0;
    int loopAdsClosed_ = 0;
    int cachedReady_ = 0;
    int cachedFailed_ = 0;
    std::vector<long> residentKb_;  // after each loop
};

}  // namespace desktop
