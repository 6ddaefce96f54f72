/*
 * Keeps a flat list of running actions, each paired with the node it drives, and advances them by
 * dt in update. The removal methods only mark an entry dead and leave compaction to update while
 * it is looping, so the loop's indices hold when a step adds or removes actions. Pausing belongs
 * to the node, not the action, and lives in a separate list that update checks before each step.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

bool ActionManager::isPaused(const Node* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // The flag acts on the whole node: adding an action with paused false also wakes the actions
    // the node already had.
    if (paused)
        pauseTarget(target);
    else
        resumeTarget(target);
    // The entry goes in before the start, so a start that looks up or removes this action through
    // the manager finds it.
    entries_.push_back({Ptr<Action>(action), target, true, inFrame_});
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& e, bool stopAction) {
    e.alive = false;
    // An action removed while it steps is stopped by nobody: it is mid-call.
    if (stopAction && e.action.get() != stepping_ && e.action->getTarget()) e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e.alive && e.action.get() == action) {
            retire(e, true);
            break;
        }
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (e.alive && e.target == target && e.action->getTag() == tag) {
            retire(e, true);
            break;
        }
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_)
        if (e.alive && e.target == target) retire(e, true);
    std::erase(pausedTargets_, target);
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

// Drops a node's entries without calling stop, so the node is only compared by address here, while
// removeAllActionsFromTarget stops each action.
void ActionManager::forgetTarget(Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.alive = false;
    std::erase(pausedTargets_, target);
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e.alive && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.alive && e.target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (!isPaused(target)) pausedTargets_.push_back(target);
}

void ActionManager::resumeTarget(Node* target) { std::erase(pausedTargets_, target); }

void ActionManager::update(float dt) {
    ++updating_;
    // Entries added while stepping land at the end and are fresh: index, don't iterate.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Fresh entries wait for the next update; the flag is cleared for all of them once this
        // loop ends.
        if (!entries_[i].alive || entries_[i].fresh || isPaused(entries_[i].target)) continue;
        Ptr<Action> action = entries_[i].action;  // may be removed while it steps
        Ptr<Node> target = entries_[i].target;    // may be removed from its parent while it steps
        Action* outer = stepping_;
        stepping_ = action.get();
        action->step(dt);
        stepping_ = outer;
        // The step may have grown the list or retired this entry, so it is read again by index. It
        // is marked dead before stop, so a removal made from inside stop does not find it again.
        if (entries_[i].alive && entries_[i].action == action && action->isDone()) {
            entries_[i].alive = false;
            action->stop();
        }
    }
    --updating_;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    for (auto& e : entries_) e.fresh = false;
    inFrame_ = false;
}

}  // namespace engine
