/*
 * Plays scene changes in two halves: the outgoing scene is drawn up to the midpoint, the incoming
 * one from there on. An action feeds progress from 0 to 1 into advance(), which picks the half and
 * calls the subclass's show() to set the look. When the action ends, finish() closes the
 * transition.
 */
#include "engine/scene/Transitions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Hands every frame's progress to a function.
class ProgressDriver : public ActionInterval {
public:
    static ProgressDriver* create(float duration, std::function<void(float)> fn) {
        return pooled(new ProgressDriver(duration, std::move(fn)));
    }
    ProgressDriver* clone() const override { return create(duration_, fn_); }
    void update(float t) override { fn_(t); }

private:
    ProgressDriver(float duration, std::function<void(float)> fn) : fn_(std::move(fn)) { initWithDuration(duration); }
    std::function<void(float)> fn_;
};

// Lets create() log and return null before a transition without an incoming scene is built.
bool given(const Scene* scene, const char* name) {
    if (!scene) log("%s: no scene given", name);
    return scene != nullptr;
}

// NaN also becomes 0, since it is not greater than 0.
float nonNegative(float d) { return d > 0 ? d : 0; }

}  // namespace

// --- TransitionInHalves

void TransitionInHalves::startTransition() {
    advance(0);  // the frame that starts the transition already draws its first state
    // finish() is a separate step of the sequence, so it runs after the last progress has been
    // shown.
    runAction(Sequence::create(ProgressDriver::create(getDuration(), [this](float t) { advance(t); }),
                               CallFunc::create([this] { finish(); })));
}

void TransitionInHalves::advance(float t) {
    // Set before show(); exactly 0.5 already belongs to the second half.
    secondHalf_ = t >= 0.5f;
    show(t);
}

void TransitionInHalves::drawScenes(DrawList& list, const AffineTransform& world) {
    // Without an outgoing scene, the first half draws only the children.
    if (Scene* shown = secondHalf_ ? getInScene() : getOutScene()) shown->visit(list, world);
    for (auto& c : getChildren()) c->visit(list, world);
}

// --- TransitionFade

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return given(scene, "TransitionFade") ? pooled(new TransitionFade(nonNegative(duration), scene, color)) : nullptr;
}

TransitionFade::TransitionFade(float duration, Scene* scene, Color3B color)
    : TransitionInHalves(duration, scene), color_(color) {}

void TransitionFade::show(float t) {
    // Rises to full cover at the midpoint and falls again: t = 0.25 and t = 0.75 both give 0.5, an
    // opacity of 128. The change of scene thus happens behind a solid colour.
    float cover = t < 0.5f ? 2 * t : 2 * (1 - t);
    overlayOpacity_ = static_cast<uint8_t>(std::lround(255.0f * std::clamp(cover, 0.0f, 1.0f)));
}

void TransitionFade::drawScenes(DrawList& list, const AffineTransform& world) {
    TransitionInHalves::drawScenes(list, world);
    // Added after the scene so that it covers it.
    DrawCommand& quad = list.add(DrawCommand::Kind::Quad);
    quad.texture = nullptr;
    quad.size = getContentSize();
    quad.transform = world;
    quad.color = {color_.r, color_.g, color_.b, overlayOpacity_};
}

// --- TransitionRotoZoom

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* scene) {
    return given(scene, "TransitionRotoZoom") ? pooled(new TransitionRotoZoom(nonNegative(duration), scene)) : nullptr;
}

void TransitionRotoZoom::show(float t) {
    Scene* out = getOutScene();
    Scene* in = getInScene();
    if (t < 0.5f) {
        float u = 2 * t;
        if (out) {
            out->setScale(1 - u);
            out->setRotation(kTurnDegrees * u);
        }
        // The incoming scene is not drawn yet, but is already in the pose from which the second
        // half starts.
        in->setScale(0);
        in->setRotation(-kTurnDegrees);
        return;
    }
    // At t = 0.75, u is 0.5: half size, with half of the turn still to go. At t = 1 the scene
    // stands upright at full size.
    float u = 2 * t - 1;
    if (out) out->setScale(0);
    in->setScale(u);
    in->setRotation(-kTurnDegrees * (1 - u));
}

}  // namespace engine
