#pragma once
// What the player sees while the host shows a full-screen ad: the game dimmed
// under a card naming the ad, and a close button in the top-right corner
// (kCloseSize points square). Touches go to it, not the game, while it shows.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace desktop {

class AdOverlay {
public:
    static constexpr float kCloseSize = 80;

    explicit AdOverlay(engine::Size window) : window_(window) {}

    // Shows the overlay for the ad the host names; "" hides it.
    void setShowing(const std::string& what);
    bool isShowing() const { return !showing_.empty(); }
    // Adds the overlay's drawing after the game's.
    void draw(engine::DrawList& list);
    // True when p (window points) is on the close button.
    bool isOnClose(engine::Vec2 p) const;
    engine::Rect closeRect() const;

private:
    void build();

    engine::Size window_;
    std::string showing_;
    engine::Ptr<engine::Node> root_;
};

}  // namespace desktop
