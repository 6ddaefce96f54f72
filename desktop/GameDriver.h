#pragma once
// Drives the game library the way a host does: surface creation, frames,
// touches in surface pixels (y down), device keys, background and foreground.

#include <functional>
#include <map>
#include <set>

#include "engine/core/Geometry.h"

namespace desktop {

class GameDriver {
public:
    // Why the game is in the background. On a device each is an activity
    // stopping the game's own: the app hidden (or minimised), or a full-screen
    // ad shown over it. They nest: the game comes back when none holds.
    enum class Away { AppHidden, AdShown };
    enum class Key { Back, Menu };

    explicit GameDriver(engine::Size frame) : frame_(frame) {}

    void createSurface();
    // One frame; false once the game asked to end.
    bool frame();
    // Window points, origin bottom-left; fingers are numbered from 0. A finger
    // that goes down while it is down lifts first where it was.
    void touchDown(engine::Vec2 p, int finger = 0);
    void touchMove(engine::Vec2 p, int finger = 0);
    void touchUp(engine::Vec2 p, int finger = 0);
    void touchCancel(int finger = 0);
    void backKey();
    void menuKey();
    // The first cause sends the game to the background, which cancels the
    // touches of the fingers that are down; a cause that already holds, or
    // ending one that does not, changes nothing.
    void enterBackground(Away why);
    // The game comes back when the last cause has ended.
    void enterForeground(Away why);
    bool isInBackground() const { return !away_.empty(); }
    bool isTouching() const { return !fingers_.empty(); }
    // Asked first at every touch down; a touch it takes (true) never reaches the game.
    void setInterceptor(std::function<bool(engine::Vec2)> interceptor) { interceptor_ = std::move(interceptor); }
    // Asked first at every device key; a key it takes (true) never reaches the game.
    void setKeyInterceptor(std::function<bool(Key)> interceptor) { keyInterceptor_ = std::move(interceptor); }

private:
    engine::Vec2 toSurface(engine::Vec2 p) const { return {p.x, frame_.height - p.y}; }
    // A finger that is down: where it last was, and whether its touch went to
    // the interceptor rather than the game.
    struct Finger {
        engine::Vec2 last;
        bool intercepted = false;
    };
    engine::Size frame_;
    std::map<int, Finger> fingers_;
    std::function<bool(engine::Vec2)> interceptor_;
    std::function<bool(Key)> keyInterceptor_;
    std::set<Away> away_;
};

}  // namespace desktop
