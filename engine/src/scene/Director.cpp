#include "engine/scene/Director.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

GLView* GLView::create(Size frameSize) { return pooled(new GLView(frameSize)); }

GLView* GLView::sharedOpenGLView() {
    static GLView* shared = new GLView({});  // kept for the life of the process
    return shared;
}

Director* Director::getInstance() {
    // Never destroyed: nodes reach it from their destructors until the very end.
    static Director* instance = new Director();
    return instance;
}

Director::Director() : touches_(std::make_unique<TouchDispatcher>()), keys_(std::make_unique<KeypadDispatcher>()) {}

Director::~Director() = default;

TouchDispatcher& Director::getTouchDispatcher() { return *touches_; }
KeypadDispatcher& Director::getKeypadDispatcher() { return *keys_; }

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getFrameSize() : Size{}; }

void Director::runWithScene(Scene* scene) {
    if (!scene || running_) return;
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    next_ = scene;
    sceneChangePending_ = true;
    // A touch on the screen that is leaving must not act on it, nor on the next one.
    touches_->cancelAll();
}

void Director::switchScene() {
    sceneChangePending_ = false;
    Ptr<Scene> incoming = std::move(next_);
    // A transition still under way finishes first, so one scene is left running.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t && !t->isFinished()) t->finish();

    Ptr<Scene> old = running_;
    running_ = incoming;
    if (auto* t = dynamic_cast<TransitionScene*>(incoming.get())) {
        // The old scene stays on stage until the transition finishes with it.
        t->setOutScene(old);
        t->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    sceneChangeDone_ = true;
}

void Director::transitionFinished(TransitionScene* transition) {
    if (running_.get() != transition) return;
    Ptr<TransitionScene> keep(transition);  // it is inside its own call
    running_ = transition->getInScene();
    transition->onExit();
    transition->cleanup();
    if (running_) running_->onEnterTransitionDidFinish();
    sceneChangeDone_ = true;
}

void Director::pause() {
    paused_ = true;
    // The fingers on the screen are no longer the game's.
    touches_->cancelAll();
}

void Director::resume() {
    paused_ = false;
    haveLastFrame_ = false;  // the time spent in the background is not game time
}

double Director::measureDelta() {
    if (fixedStep_) return interval_;
    auto now = std::chrono::steady_clock::now();
    double dt = haveLastFrame_ ? std::chrono::duration<double>(now - lastFrame_).count() : interval_;
    lastFrame_ = now;
    haveLastFrame_ = true;
    // A long stall (a debugger, a slow disk) must not jump the game ahead.
    return dt > 0.25 ? interval_ : dt;
}

bool Director::mainLoop() {
    double dt = measureDelta();
    scheduler_.runMainThreadQueue();
    if (!paused_) {
        actions_.beginFrame();
        scheduler_.update(static_cast<float>(dt));
        actions_.update(static_cast<float>(dt));
        totalTime_ += dt;
    }
    if (sceneChangePending_) switchScene();
    drawList_.clear();
    if (running_) running_->visit(drawList_, AffineTransform::identity());
    if (frameSink_) frameSink_(drawList_);
    AutoreleasePool::current().drain();
    if (sceneChangeDone_) {
        // Only now is the old scene gone, and with it the last use of its pictures.
        sceneChangeDone_ = false;
        TextureCache::getInstance()->removeUnusedTextures();
    }
    ++frames_;
    return !endRequested_;
}

void Director::reset() {
    Ptr<Scene> old = std::move(running_);
    next_.reset();
    sceneChangePending_ = false;
    sceneChangeDone_ = false;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    old.reset();
    AutoreleasePool::current().drain();
    touches_ = std::make_unique<TouchDispatcher>();
    keys_ = std::make_unique<KeypadDispatcher>();
    scheduler_.runMainThreadQueue();
    scheduler_.clear();
    actions_.clear();
    paused_ = false;
    endRequested_ = false;
    totalTime_ = 0;
    frames_ = 0;
    haveLastFrame_ = false;
    frameSink_ = nullptr;
    drawList_.clear();
}

}  // namespace engine
