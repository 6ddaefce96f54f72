#pragma once
// The parental gate in front of every way out of the game (the more-apps
// page, the privacy pages, store links, sharing) for a build in a children's
// store category: while the game manager's gateLinks switch is set, leaving
// needs a right answer. The tap's own click and analytics event stay at the
// tap; only the way out waits for the gate. Cancel or a wrong answer leaves
// the game where it was. With the switch clear the way out is taken at once.

#include <functional>

#include "TovlaParentalGateX.h"
#include "engine/scene/Node.h"

class ExitGate {
public:
    using Leave = std::function<void()>;

    // Above the screen layer and everything it holds: banner, buttons, messages.
    static constexpr int kZOrder = 1000;
    // Marks the gate leaveThrough opened on a scene, so a second one replaces it.
    static constexpr int kTag = 0x6a7e;
    // The gate's size wherever it opens, as the main menu's rating gate has it.
    static constexpr float kScale = 1.18f;

    static bool isOn();

    // Takes the way out at once while the switch is clear; otherwise opens a
    // gate over the scene that holds `from` (replacing one it opened there
    // before) and takes it on a right answer.
    static void leaveThrough(engine::Node* from, Leave leave);

    // A gate whose right answer takes the way out, for a screen that places
    // the gate itself.
    static TovlaParentalGateX* create(engine::Ref* target, Leave leave, TovlaParentalGateX::Callback close = {});
};
