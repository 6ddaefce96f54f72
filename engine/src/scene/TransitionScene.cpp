#include "engine/scene/TransitionScene.h"

#include "engine/scene/Director.h"

namespace engine {

TransitionScene::TransitionScene(float duration, Scene* in) : duration_(duration), in_(in) {}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
    startTransition();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    // Put both scenes back in their rest placement: the new one runs on as it is.
    for (Scene* s : {in_.get(), out_.get()}) {
        if (!s) continue;
        s->setScale(1);
        s->setRotation(0);
        s->setPosition(0, 0);
        s->setVisible(true);
    }
    if (out_) {
        Ptr<Scene> out = out_;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out_.reset();
    }
    Director::getInstance()->transitionFinished(this);
}

void TransitionScene::visit(DrawList& list, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    drawScenes(list, parentWorld.concat(nodeToParentTransform()));
}

void TransitionScene::drawScenes(DrawList& list, const AffineTransform& world) {
    if (out_) out_->visit(list, world);
    if (in_) in_->visit(list, world);
    // Overlays a subclass adds as children (a fade colour) draw above both.
    for (auto& c : getChildren()) c->visit(list, world);
}

}  // namespace engine
