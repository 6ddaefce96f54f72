#pragma once
// Drives the game library the way a host does: surface creation, frames,
// touches in surface pixels (y down), device keys, background and foreground.

#include <functional>

#include "engine/Geometry.h"

namespace desktop {

class GameDriver {
public:
    explicit GameDriver(engine::Size frame) : frame_(frame) {}

    void createSurface();
    // One frame; false once the game asked to end.
    bool frame();
    // Window points, origin bottom-left.
    void touchDown(engine::Vec2 p);
    void touchMove(engine::Vec2 p);
    void touchUp(engine::Vec2 p);
    void touchCancel();
    void backKey();
    void menuKey();
    void enterBackground();
    void enterForeground();
    bool isTouching() const { return touching_; }
    // Asked first at every touch down; a touch it takes (true) never reaches the game.
    void setInterceptor(std::function<bool(engine::Vec2)> interceptor) { interceptor_ = std::move(interceptor); }

private:
    engine::Vec2 toSurface(engine::Vec2 p) const { return {p.x, frame_.height - p.y}; }
    engine::Size frame_;
    bool touching_ = false;
    bool intercepted_ = false;
    std::function<bool(engine::Vec2)> interceptor_;
    engine::Vec2 last_;
};

}  // namespace desktop
