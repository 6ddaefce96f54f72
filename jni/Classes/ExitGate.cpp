#include "ExitGate.h"

#include <cassert>
#include <utility>

#include "GameManager.h"

using namespace engine;

namespace {

Node* rootOf(Node* node) {
    while (node && node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

bool ExitGate::isOn() { return GameManager::sharedGameManager()->gateLinks; }

TovlaParentalGateX* ExitGate::create(Ref* target, Leave leave, TovlaParentalGateX::Callback close) {
    auto* gate = TovlaParentalGateX::create(
        target, [leave = std::move(leave)](Ref*) { leave(); }, std::move(close));
    gate->setScale(kScale);
    return gate;
}

void ExitGate::leaveThrough(Node* from, Leave leave) {
    assert(from && "leaveThrough: the gate needs the node the way out was taken from");
    if (!isOn()) {
        leave();
        return;
    }
    Node* scene = rootOf(from);
    // One question at a time, as the main menu's rating gate.
    if (Node* earlier = scene->getChildByTag(kTag)) earlier->removeFromParent();
    auto* gate = create(scene, std::move(leave));
    // Only the main menu keeps its buttons beside the gate; here it covers the whole window.
    gate->setModal(true);
    gate->setTag(kTag);
    scene->addChild(gate, kZOrder);
}
