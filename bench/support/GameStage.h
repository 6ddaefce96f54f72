#pragma once
// The game on a clean director, headless in fixed-step time (at 768×1024
// unless another frame is set), with the asset pack as search root, and each
// screen brought into a state a player would see for a while: the benchmarks
// time frames of these states.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace bench {

// The design frame, in pixels: pictures are drawn at their own size.
constexpr int kWidth = 768, kHeight = 1024;

// The frame, in pixels, that later launches lay the game out for.
void setFrameSize(int width, int height);

struct Screen {
    std::string name;
    // Replaces whatever runs with this screen in its state.
    std::function<void()> open;
};

// The screens of the play loop and the main menu with its dialogs open.
std::vector<Screen> screens();

// Sets the process up once: files, view, settings in a temporary directory.
void prepareGame();
// A launch as the application does it, on a clean director: the main menu.
void launchGame();
// Frames in fixed-step time (not drawn unless a renderer is attached).
void frames(int n);
inline void wait(double seconds) { frames(int(seconds * 60 + 0.5)); }

// The first node of type T under root, depth first; null when none.
template <class T>
T* findFirst(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (const auto& child : root->getChildren())
        if (T* found = findFirst<T>(child.get())) return found;
    return nullptr;
}

}  // namespace bench
