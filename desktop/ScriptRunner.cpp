#include "ScriptRunner.h"

#include <cmath>
#include <fstream>

#include "GameDriver.h"
#include "SceneInspector.h"
#include "engine/Director.h"

namespace desktop {
namespace {

engine::Vec2 centreOf(engine::Node* node) {
    engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

}  // namespace

bool ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !ended_; ++i)
        if (!host_.frame()) ended_ = true;
    return !ended_;
}

bool ScriptRunner::wait(double seconds) {
    double dt = engine::Director::getInstance()->getAnimationInterval();
    return frames(static_cast<int>(std::lround(seconds / dt)));
}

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

bool ScriptRunner::execute(const Command& c, std::string& error) {
    using K = Command::Kind;
    const auto& n = c.numbers;
    auto drag = [&](engine::Vec2 from, engine::Vec2 to, int moves) {
        driver_.touchDown(from);
        frames(1);
        for (int i = 1; i <= moves && !ended_; ++i) {
            float t = static_cast<float>(i) / moves;
            driver_.touchMove(from + (to - from) * t);
            frames(1);
        }
        driver_.touchUp(to);
        frames(1);
    };
    auto tapAt = [&](engine::Vec2 p) {
        driver_.touchDown(p);
        frames(1);
        driver_.touchUp(p);
        frames(1);
    };
    auto nth = [&](const std::vector<engine::Node*>& found, const char* what) -> engine::Node* {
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
            driver_.touchDown({static_cast<float>(n[0]), static_cast<float>(n[1])});
            frames(1);
            return true;
        case K::Move:
            driver_.touchMove({static_cast<float>(n[0]), static_cast<float>(n[1])});
            frames(1);
            return true;
        case K::Up:
            driver_.touchUp({static_cast<float>(n[0]), static_cast<float>(n[1])});
            frames(1);
            return true;
        case K::Cancel:
            driver_.touchCancel();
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
        case K::Key:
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
            host_.advanceClock(n[0]);
            return true;
        case K::Screenshot:
            if (!host_.screenshot(c.text)) {
                error = "cannot write screenshot " + c.text;
                return false;
            }
            return true;
        case K::Dump: {
            std::ofstream out(c.text);
            out << dumpJson() << "\n";
            if (!out) {
                error = "cannot write dump " + c.text;
                return false;
            }
            return true;
        }
        case K::Quit:
            engine::Director::getInstance()->end();
            frames(1);
            ended_ = true;
            return true;
    }
    return true;
}

}  // namespace desktop
