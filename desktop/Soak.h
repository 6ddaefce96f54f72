#pragma once
// The soak: the game's whole loop played over and over headless, by the same
// real touches as the demo, with the girl and the choices of every loop drawn
// from a seed. An ad the host shows is closed by a tap on its close button
// before the next touch, as a player would.
//
// The game caches each interstitial placement again after its show; with
// random ads the host fills or fails each of those loads. After every loop a
// line of figures goes to standard output (resident memory, textures cached, game time), and a
// summary at the end compares the resident memory of the last loop with that
// after the first loops, once they have warmed up.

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
    int pick(int first, int last);
    int play(const std::string& script, std::string& error);
    int closeShownAd(std::string& error);
    void report(int loop, const LoopChoices& c, double loopSeconds);
    void summarise() const;

    int loops_;
    std::mt19937 random_;
    Hooks hooks_;
    int adsClosed_ = 0;
    int loopAdsClosed_ = 0;
    std::vector<long> residentKb_;  // after each loop
};

}  // namespace desktop
