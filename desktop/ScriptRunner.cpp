/*
 * Plays parsed commands against the running game, one after another, and advances the game frame
 * by frame as it goes. Touches and keys go through the driver, while frames, the clock, the
 * window, screenshots and callbacks go through the host. Pictures and texts are looked up in the
 * scene when their command runs, so a script must first wait until they are there. Once a frame
 * reports the end of the game, or quit runs, the shared ended_ flag stops further frames and the
 * remaining commands are skipped.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "GameDriver.h"
#include "SceneInspector.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScrollView.h"

namespace desktop {
namespace {

// The centre of the part a player sees: a box half scrolled out of a list is
// tapped where it shows. The finders return shown nodes only, which have one.
engine::Vec2 centreOf(engine::Node* node) {
    // Example: a box from y 100 to 200 in a list whose lower edge is at 160 shows only 160 to 200,
    // so the touch lands at 180. The centre of the whole box, 150, would miss the list.
    engine::Rect box = visiblePart(*node).value_or(node->worldBoundingBox());
    return {box.midX(), box.midY()};
}

// The point at the fraction (fx, fy) of the node's whole box.
engine::Vec2 pointIn(engine::Node* node, float fx, float fy) {
    // With a left edge at 40 and a width of 200, fx 0.25 gives x 90. The hidden part of the box
    // counts too, so the point may lie where the node is not visible.
    engine::Rect box = node->worldBoundingBox();
    return {box.minX() + box.size.width * fx, box.minY() + box.size.height * fy};
}

// Nearest scroll view among the ancestors, or null. The search starts at the parent, so a scroll
// view passed in does not find itself.
engine::ScrollView* scrollViewAbove(engine::Node* node) {
    for (engine::Node* p = node->getParent(); p; p = p->getParent())
        if (auto* view = dynamic_cast<engine::ScrollView*>(p)) return view;
    return nullptr;
}

// How far the content must move, along the view's axes, to bring the box inside the view.
engine::Vec2 shiftIntoView(const engine::ScrollView& view, const engine::Rect& box) {
    engine::Rect v = view.viewRectInWorld();
    // Returns a signed distance on one axis. For a view from 100 to 500, a box from 520 to 600
    // gives 500 - 600 = -100. A box longer than the view can never fit, so the two centres are
    // lined up instead; otherwise its two ends would ask for opposite shifts in turn.
    auto along = [](float lo, float hi, float boxLo, float boxHi) {
        if (boxHi - boxLo > hi - lo) return (lo + hi) / 2 - (boxLo + boxHi) / 2;
        if (boxLo < lo) return lo - boxLo;
        if (boxHi > hi) return hi - boxHi;
        return 0.0f;
    };
    // An axis the view does not scroll along reports 0, so scrollTo does not keep dragging for a
    // shift that cannot happen.
    bool x = view.getDirection() != engine::ScrollView::Direction::Vertical;
    bool y = view.getDirection() != engine::ScrollView::Direction::Horizontal;
    return {x ? along(v.minX(), v.maxX(), box.minX(), box.maxX()) : 0.0f,
            y ? along(v.minY(), v.maxY(), box.minY(), box.maxY()) : 0.0f};
}

}  // namespace

// Repeats measure, drag, settle until the box fits, the content stops moving, or the drags run
// out. Each round measures afresh, so it does not rely on the content having moved exactly as far
// as the finger.
bool ScriptRunner::scrollTo(engine::Node* node, std::string& error) {
    engine::ScrollView* view = scrollViewAbove(node);
    if (!view) {
        error = "picture is in no scroll view";
        return false;
    }
    // Each drag moves the content by at most 0.4 of the view; a few bring any box in.
    constexpr int kMaxDrags = 12;
    constexpr float kMargin = 2;
    // Goes 2 units past the needed shift so that the box does not stop just short of the edge,
    // then limits the drag. In a view 400 long, a shift of -300 becomes -302 and is cut to -160.
    // Starting from the middle, 0.4 of the length also keeps the finger inside the view.
    auto step = [](float shift, float viewLength) {
        float withMargin = shift > 0 ? shift + kMargin : shift < 0 ? shift - kMargin : 0;
        return std::clamp(withMargin, -0.4f * viewLength, 0.4f * viewLength);
    };
    // Held for the whole loop: the frames run by drag and wait can change the scene, and node is
    // read again after them.
    engine::Ptr<engine::Node> keep(node);
    for (int i = 0; i < kMaxDrags && !ended_; ++i) {
        engine::Vec2 shift = shiftIntoView(*view, node->worldBoundingBox());
        if (shift.length() < 0.5f) return true;
        engine::Rect v = view->viewRectInWorld();
        float sx = step(shift.x, v.size.width), sy = step(shift.y, v.size.height);
        engine::Vec2 from{v.midX(), v.midY()};
        engine::Vec2 before = view->getContentOffset();
        drag(from, from + engine::Vec2{sx, sy}, 8);
        wait(engine::ScrollView::kAnimationSeconds * 2);                 // any bounce back has settled
        if ((view->getContentOffset() - before).length() < 0.5f) break;  // at the end of the list
    }
    // Less strict than the loop's own test: any visible part is enough here, for instance when the
    // list ends before the whole box is in view.
    if (visiblePart(*node)) return true;
    error = "cannot scroll the picture into view";
    return false;
}

// Runs one frame after each touch event, so the game meets every position separately; an
// uninterrupted drag takes moves + 2 frames.
void ScriptRunner::drag(engine::Vec2 from, engine::Vec2 to, int moves) {
    driver_.touchDown(from);
    frames(1);
    for (int i = 1; i <= moves && !ended_; ++i) {
        // The cast makes this a float division. With 4 moves t is 0.25, 0.5, 0.75 and 1, so the
        // last move already reaches the end point and the release adds no jump.
        float t = static_cast<float>(i) / moves;
        driver_.touchMove(from + (to - from) * t);
        frames(1);
    }
    driver_.touchUp(to);
    frames(1);
}

// Sole place that asks the host for a frame. A false from the host sets ended_, after which later
// calls run nothing and return false.
bool ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !ended_; ++i)
        if (!host_.frame()) ended_ = true;
    return !ended_;
}

bool ScriptRunner::wait(double seconds) {
    double dt = engine::Director::getInstance()->getAnimationInterval();
    // Rounds to the nearest whole frame: 0.5 seconds at an interval of 1/60 is 30 frames, and a
    // wait shorter than half a frame runs none.
    return frames(static_cast<int>(std::lround(seconds / dt)));
}

// Returns 0 when the list is finished or the game ended first, and 2 when a command fails, with
// its script line put before the error.
int ScriptRunner::run(const std::vector<Command>& commands, std::string& error) {
    for (const auto& c : commands) {
        if (ended_) break;
        if (!execute(c, error)) {
            error = "script line " + std::to_string(c.line) + ": " + error;
            return 2;
        }
    }
    return 0;
}

// Indexes c.numbers by the layout parseArgs stored and does not check its size, so a command built
// by other means must fill it the same way. On false, error holds the reason.
bool ScriptRunner::execute(const Command& c, std::string& error) {
    using K = Command::Kind;
    const auto& n = c.numbers;
    // Press and release get a frame each, so the game sees the finger down before it goes up.
    auto tapAt = [&](engine::Vec2 p) {
        driver_.touchDown(p);
        frames(1);
        driver_.touchUp(p);
        frames(1);
    };
    auto nth = [&](const std::vector<engine::Node*>& found, const char* what) -> engine::Node* {
        // An index equal to the number found is already out of range: index 2 with two matches
        // fails, and the message names both figures.
        if (static_cast<size_t>(c.index) < found.size()) return found[static_cast<size_t>(c.index)];
        error = std::string("no shown ") + what + " '" + c.text + "'" +
                (c.index ? " number " + std::to_string(c.index) : "") + " (found " + std::to_string(found.size()) + ")";
        return nullptr;
    };
    switch (c.kind) {
        case K::Wait:
            wait(n[0]);
            return true;
        case K::Tap:
            tapAt({static_cast<float>(n[0]), static_cast<float>(n[1])});
            return true;
        case K::Down:
            driver_.touchDown({static_cast<float>(n[0]), static_cast<float>(n[1])}, c.finger);
            frames(1);
            return true;
        case K::Move:
            driver_.touchMove({static_cast<float>(n[0]), static_cast<float>(n[1])}, c.finger);
            frames(1);
            return true;
        case K::Up:
            driver_.touchUp({static_cast<float>(n[0]), static_cast<float>(n[1])}, c.finger);
            frames(1);
            return true;
        case K::Cancel:
            driver_.touchCancel(c.finger);
            frames(1);
            return true;
        case K::Drag:
            drag({static_cast<float>(n[0]), static_cast<float>(n[1])},
                 {static_cast<float>(n[2]), static_cast<float>(n[3])}, static_cast<int>(n[4]));
            return true;
        case K::TapImage: {
            engine::Node* node = nth(findShownByPicture(c.text), "picture");
            if (!node) return false;
            tapAt(centreOf(node));
            return true;
        }
        case K::TapText: {
            engine::Node* node = nth(findShownByText(c.text), "text");
            if (!node) return false;
            tapAt(centreOf(node));
            return true;
        }
        case K::DragImage: {
            auto found = findShownByPicture(c.text);
            if (found.empty()) {
                error = "no shown picture '" + c.text + "'";
                return false;
            }
            drag(centreOf(found[0]), {static_cast<float>(n[0]), static_cast<float>(n[1])}, static_cast<int>(n[2]));
            return true;
        }
        case K::DownImage:
        case K::MoveImage:
        case K::UpImage: {
            // Looked up anew for each of the three commands, so the picture must still be shown at
            // move and release, and the point follows the node if it has moved since the press.
            engine::Node* node = nth(findShownByPicture(c.text), "picture");
            if (!node) return false;
            engine::Vec2 p = pointIn(node, static_cast<float>(n[0]), static_cast<float>(n[1]));
            if (c.kind == K::DownImage)
                driver_.touchDown(p);
            else if (c.kind == K::MoveImage)
                driver_.touchMove(p);
            else
                driver_.touchUp(p);
            frames(1);
            return true;
        }
        case K::ScrollToImage: {
            engine::Node* node = nth(findPresentByPicture(c.text), "picture");
            return node && scrollTo(node, error);
        }
        case K::CloseAd:
            // With no callback set or no close button reported, nothing is touched, no frame runs,
            // and the command still succeeds.
            if (auto close = host_.adCloseButton ? host_.adCloseButton() : std::nullopt) tapAt(*close);
            return true;
        case K::Key:
            // The parser lets through only "back" and "menu", so the else branch means menu.
            if (c.text == "back")
                driver_.backKey();
            else
                driver_.menuKey();
            frames(1);
            return true;
        case K::Pause:
            driver_.enterBackground(GameDriver::Away::AppHidden);
            frames(1);
            return true;
        case K::Resume:
            driver_.enterForeground(GameDriver::Away::AppHidden);
            frames(1);
            return true;
        case K::Host:
            if (!host_.deliverCallback(c.text, c.args, error)) return false;
            frames(1);
            return true;
        case K::Clock:
            // Runs no frame itself; the game gets its next one from a later command.
            host_.advanceClock(n[0]);
            return true;
        case K::WindowSize:
        case K::Click: {
            int a = static_cast<int>(c.numbers[0]), b = static_cast<int>(c.numbers[1]);
            // An unset callback is tested before it is called and counts as not sent, the same as
            // a callback that returns false.
            bool sent = c.kind == K::WindowSize ? host_.resizeWindow && host_.resizeWindow(a, b)
                                                : host_.click && host_.click(a, b);
            if (!sent) {
                error = "there is no window to send that to (--window opens one)";
                return false;
            }
            frames(1);  // the frame's events reach the game
            return true;
        }
        case K::Screenshot:
            if (!host_.screenshot(c.text)) {
                error = "cannot write screenshot " + c.text;
                return false;
            }
            return true;
        case K::Dump: {
            std::ofstream out(c.text);
            out << dumpJson() << "\n";
            // Tested after the write, because a file that failed to open leaves the stream in a
            // failed state that the output does not clear.
            if (!out) {
                error = "cannot write dump " + c.text;
                return false;
            }
            return true;
        }
        case K::Quit:
            engine::Director::getInstance()->end();
            // One more frame runs after end() so the game loop can act on it. ended_ is then set
            // whatever that frame returned, so commands after quit are skipped and run returns 0.
            frames(1);
            ended_ = true;
            return true;
    }
    return true;
}

}  // namespace desktop
