#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "input/InputReach.h"

namespace engine {

void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    if (handler && !hasHandler(handler)) handlers_.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) { std::erase(handlers_, handler); }

bool KeypadDispatcher::hasHandler(const KeypadHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void KeypadDispatcher::dispatch(DeviceKey key) {
    // The running scene is already on its way out: a key there would act twice.
    if (Director::getInstance()->getNextScene()) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    // A handler may remove itself or others: work on a copy, re-check each.
    std::vector<KeypadHandler*> snapshot(handlers_.rbegin(), handlers_.rend());
    InputReach order;
    auto modals = order.modalsKeeping(std::nullopt);
    for (KeypadHandler* h : snapshot) {
        if (!hasHandler(h)) continue;
        Node* n = h->keypadHandlerNode();
        if (order.isUnderAny(n, modals)) continue;
        bool inRunningScene = false;
        for (Node* p = n; p; p = p->getParent())
            if (p == scene) inRunningScene = true;
        if (!inRunningScene || !n->isRunning()) continue;
        Ptr<Node> keep(n);
        if (key == DeviceKey::Back)
            h->keyBackClicked();
        else
            h->keyMenuClicked();
    }
}

}  // namespace engine
