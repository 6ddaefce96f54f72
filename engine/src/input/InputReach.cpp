/*
 * Numbers the running scene's nodes in drawing order and collects its modal layers in one walk,
 * made by the constructor. The queries then compare those numbers, follow parent links and test
 * modal areas. Nothing refreshes the numbers, so a later change to the scene needs a new object.
 */
#include "input/InputReach.h"

#include <functional>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

InputReach::InputReach() {
    long next = 0;
    std::function<void(Node*)> walk = [&](Node* n) {
        n->sortAllChildren();
        const auto& kids = n->getChildren();
        size_t i = 0;
        // Children with negative z are drawn before their parent, so they get lower numbers:
        // children at z -1, 0 and 2 give 0, then 1 for the parent, then 2 and 3. The split relies
        // on the sort above.
        for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) walk(kids[i].get());
        index_[n] = next++;
        if (auto* layer = dynamic_cast<Layer*>(n);
            layer && layer->isModal() && layer->isRunning() && layer->isShownInTree())
            modals_.push_back(layer);
        for (; i < kids.size(); ++i) walk(kids[i].get());
    };
    if (Scene* s = Director::getInstance()->getRunningScene()) walk(s);
}

long InputReach::indexOf(const Node* node) const {
    auto it = index_.find(node);
    return it == index_.end() ? -1 : it->second;
}

std::vector<const Layer*> InputReach::modalsKeeping(std::optional<Vec2> point) const {
    if (!point) return modals_;
    std::vector<const Layer*> out;
    for (const Layer* m : modals_)
        if (m->modalAreaContains(*point)) out.push_back(m);
    return out;
}

bool InputReach::isUnder(const Node* handlerNode, const Layer* modal) const {
    for (const Node* p = handlerNode; p; p = p->getParent())
        if (p == modal) return false;
    // A node outside the running scene has -1 and so counts as under every modal layer in it.
    return indexOf(handlerNode) < indexOf(modal);
}

bool InputReach::isUnderAny(const Node* handlerNode, const std::vector<const Layer*>& modals) const {
    for (const Layer* m : modals)
        if (isUnder(handlerNode, m)) return true;
    return false;
}

bool InputReach::cancelsTouch(const Layer* modal, Vec2 point, const std::vector<const Node*>& ownerNodes) const {
    if (!modal->modalAreaContains(point)) return false;
    for (const Node* owner : ownerNodes)
        if (isUnder(owner, modal)) return true;
    return false;
}

}  // namespace engine
