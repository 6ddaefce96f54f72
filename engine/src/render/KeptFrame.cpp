/*
 * Holds one frame for the whole process: keep() fills it from the reader set beforehand, and
 * save() moves it out and writes it as a PNG without alpha.
 */
#include "engine/render/KeptFrame.h"

#include "engine/render/Image.h"

namespace engine {
namespace {
struct State {
    std::function<Pixels()> reader;
    Pixels kept;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void KeptFrame::setReader(std::function<Pixels()> reader) { state().reader = std::move(reader); }

// Without a reader, or when it gives no pixels, a frame kept earlier is dropped too.
bool KeptFrame::keep() {
    state().kept = state().reader ? state().reader() : Pixels();
    return !state().kept.empty();
}

bool KeptFrame::isKept() { return !state().kept.empty(); }

bool KeptFrame::save(const std::string& path) {
    Pixels frame = std::move(state().kept);
    return !frame.empty() && Image::savePng(frame, path, false);
}

}  // namespace engine
