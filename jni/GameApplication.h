#pragma once
// The game's application object: its launch sequence and the app's trips to
// the background and back. Exactly one is made, on the first surface creation.

#include <cstddef>

#include "engine/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();

    bool applicationDidFinishLaunching() override;
    // Pauses the music, then the director.
    void applicationDidEnterBackground() override;
    // Resumes the director, then the music (also when the player muted it).
    void applicationWillEnterForeground() override;

private:
    static constexpr size_t kBonusDays = 6;
    // The reward list of the daily bonus: 18 items, three a day.
    static void seedDailyBonus();
};
