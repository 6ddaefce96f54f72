#pragma once
// A scene that leads from the running scene to a new one over a duration.
//
// The new scene enters the stage when the transition starts (its actions and
// timers run from then on); the old one leaves, and is cleaned up, when the
// transition finishes. The director then runs the new scene itself.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Hands the stage to the new scene. Subclasses call it when their motion
    // ends; the director calls it when another replace arrives first.
    void finish();

    void onEnter() override;
    void visit(DrawList& list, const AffineTransform& parentWorld) override;
    const char* kindName() const override { return "TransitionScene"; }

protected:
    TransitionScene(float duration, Scene* in);
    // Starts the motion of both scenes; it must end with finish().
    virtual void startTransition() = 0;
    // Draws both scenes; by default the old one under the new one.
    virtual void drawScenes(DrawList& list, const AffineTransform& world);

private:
    friend class Director;
    void setOutScene(Scene* out) { out_ = out; }

    float duration_;
    Ptr<Scene> in_;
    Ptr<Scene> out_;
    bool finished_ = false;
};

}  // namespace engine
