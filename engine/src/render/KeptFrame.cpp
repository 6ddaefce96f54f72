#include "engine/render/KeptFrame.h"

#include "engine/render/Image.h"

namespace engine {
namespace {
struct State {
    std::function<SurfacePtr()> reader;
    SurfacePtr kept;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void KeptFrame::setReader(std::function<SurfacePtr()> reader) { state().reader = std::move(reader); }

bool KeptFrame::keep() {
    state().kept = state().reader ? state().reader() : nullptr;
    return state().kept != nullptr;
}

bool KeptFrame::isKept() { return state().kept != nullptr; }

bool KeptFrame::save(const std::string& path) {
    SurfacePtr frame = std::move(state().kept);
    return frame && Image::savePng(frame.get(), path, false);
}

}  // namespace engine
