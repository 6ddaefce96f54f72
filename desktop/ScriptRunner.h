#pragma once
// Runs a parsed script against the game: touches, waits in fixed frames,
// host callbacks, the clock, screenshots and scene dumps.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace desktop {

class GameDriver;

// What a script needs from the launcher around the game.
struct ScriptHost {
    std::function<bool()> frame;  // one frame with the host pumped; false once the game ended
    std::function<bool(const std::string& name, const std::vector<std::string>& args, std::string& error)>
        deliverCallback;
    std::function<void(double ms)> advanceClock;
    std::function<bool(const std::string& path)> screenshot;
    // The centre of a shown ad's close button; none while no ad shows.
    std::function<std::optional<engine::Vec2>()> adCloseButton;
    // The window's own events, as the window system sends them; false without a window.
    std::function<bool(int width, int height)> resizeWindow;
    std::function<bool(int x, int y)> click;
};

class ScriptRunner {
public:
    ScriptRunner(GameDriver& driver, ScriptHost host) : driver_(driver), host_(std::move(host)) {}

    // Runs the commands in order. Returns the exit code: 0 when the script ran
    // through or the game ended, 2 when a command failed (message in `error`).
    int run(const std::vector<Command>& commands, std::string& error);

private:
    bool frames(int n);
    // Down at `from`, `moves` even moves to `to`, up there; a frame after each.
    void drag(engine::Vec2 from, engine::Vec2 to, int moves);
    bool wait(double seconds);
    bool execute(const Command& c, std::string& error);
    // Drags the scroll view that holds the node until the node lies in its view.
    bool scrollTo(engine::Node* node, std::string& error);

    GameDriver& driver_;
    ScriptHost host_;
    bool ended_ = false;
};

}  // namespace desktop
