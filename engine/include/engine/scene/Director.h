#pragma once
// Runs scenes and the frame loop.
//
// One frame: the main-thread queue, then (unless paused) timers and then actions
// with the frame's dt, a pending scene change, drawing, and the autorelease pool
// drained. In fixed-step mode dt is exactly the frame interval. In a frame that
// finishes a scene change, textures only the cache still holds are then freed.

#include <chrono>
#include <functional>
#include <memory>

#include "engine/action/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawList.h"

namespace engine {

class Scene;
class TransitionScene;
class TouchDispatcher;
class KeypadDispatcher;

// The drawing surface the platform provides: its frame size in pixels.
class GLView : public Ref {
public:
    static GLView* create(Size frameSize);
    // The platform's one view, made on first use (frame size 0×0 until set).
    static GLView* sharedOpenGLView();
    void setFrameSize(Size s) { frameSize_ = s; }
    Size getFrameSize() const { return frameSize_; }

private:
    explicit GLView(Size s) : frameSize_(s) {}
    Size frameSize_;
};

class Director {
public:
    static Director* getInstance();

    // --- scenes
    void runWithScene(Scene* scene);
    // The running scene is replaced at the end of this frame's update; a
    // transition scene enters at once and hands over to its inner scene when done.
    // Touches in progress are cancelled (TouchDispatcher.h).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // Set while a transition scene runs: the scene it leads to.
    Scene* getNextScene() const { return next_.get(); }

    // --- lifecycle
    // The game goes to the background: time stops and touches in progress are cancelled.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops the loop after the current frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // --- view and space
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // Window size in points: the view's frame size (0×0 without a view).
    Size getWinSize() const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }

    // --- time
    // Fixed step: every frame advances exactly one frame interval.
    void setFixedStep(bool on) { fixedStep_ = on; }
    bool isFixedStep() const { return fixedStep_; }
    // Game seconds advanced since the start (paused time does not count).
    double getTotalTime() const { return totalTime_; }
    unsigned long getTotalFrames() const { return frames_; }

    // One frame. Returns false once end() was requested.
    bool mainLoop();
    // The frame's drawing: the running scene visited into a draw list.
    const DrawList& getDrawList() const { return drawList_; }
    // Called with the frame's draw list after each visit (the renderer).
    void setFrameSink(std::function<void(const DrawList&)> sink) { frameSink_ = std::move(sink); }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher();
    KeypadDispatcher& getKeypadDispatcher();

    // A transition calls this when it is done: the new scene runs on.
    void transitionFinished(TransitionScene* transition);

    // Drops scenes, timers, actions and state: for tests and a clean shutdown.
    void reset();

private:
    Director();
    ~Director();
    void switchScene();
    double measureDelta();

    Ptr<Scene> running_;
    Ptr<Scene> next_;
    bool sceneChangePending_ = false;
    bool sceneChangeDone_ = false;  // the old scene goes with this frame's pool
    Ptr<GLView> view_;
    bool paused_ = false;
    bool endRequested_ = false;
    float contentScale_ = 1.0f;
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool depthTest_ = false;
    bool fixedStep_ = false;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    bool haveLastFrame_ = false;

    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeypadDispatcher> keys_;
    DrawList drawList_;
    std::function<void(const DrawList&)> frameSink_;
};

}  // namespace engine
