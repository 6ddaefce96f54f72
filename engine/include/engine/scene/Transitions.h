#pragma once
// Scene transitions for Director::replaceScene.
//
// Both run in two halves: only the old scene is drawn in the first, only the
// new one in the second. The new scene is running (its actions and timers
// run) from the start; the transition finishes, handing the stage to it and
// destroying the old scene, in the frame in which its duration has elapsed.

#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

// Drives its subclass with the progress t (0 to 1) over the duration, then
// finishes. The driver is an action of the transition scene itself, so a
// transition cut short by another replace stops moving with it.
class TransitionInHalves : public TransitionScene {
public:
    bool isInSecondHalf() const { return secondHalf_; }

protected:
    TransitionInHalves(float duration, Scene* in) : TransitionScene(duration, in) {}
    void startTransition() override;
    void drawScenes(DrawList& list, const AffineTransform& world) override;
    // Places the scenes (and anything drawn over them) for progress t.
    virtual void show(float t) = 0;

private:
    void advance(float t);
    bool secondHalf_ = false;
};

// The old scene fades to a colour in the first half; the new one fades in
// from it in the second. The colour is a full-window quad over the scene
// drawn, its opacity going 0 → 255 → 0.
class TransitionFade : public TransitionInHalves {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());
    Color3B getColor() const { return color_; }
    uint8_t getOverlayOpacity() const { return overlayOpacity_; }
    const char* kindName() const override { return "TransitionFade"; }

protected:
    TransitionFade(float duration, Scene* scene, Color3B color);
    void show(float t) override;
    void drawScenes(DrawList& list, const AffineTransform& world) override;

private:
    Color3B color_;
    uint8_t overlayOpacity_ = 0;
};

// The old scene turns two full turns clockwise while it shrinks to nothing;
// the new one then grows from nothing, turning on the same way two turns
// into its rest angle. Both turn around the scene centre.
class TransitionRotoZoom : public TransitionInHalves {
public:
    static constexpr float kTurnDegrees = 720;
    static TransitionRotoZoom* create(float duration, Scene* scene);
    const char* kindName() const override { return "TransitionRotoZoom"; }

protected:
    using TransitionInHalves::TransitionInHalves;
    void show(float t) override;
};

}  // namespace engine
