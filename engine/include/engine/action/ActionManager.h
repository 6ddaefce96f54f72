#pragma once
// Runs the actions of every node once a frame, after the timers.
// Targets are not retained; a node removes its actions when cleaned up or destroyed.

#include <cstddef>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    // Starts the action on the target now; it first advances in the next update.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    // Removing stops the action (a blink gives back its visibility).
    void removeAllActionsFromTarget(Node* target);
    // Drops a dying node's actions without stopping them.
    void forgetTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // The director calls beginFrame() before the frame's timers run, so that
    // actions started anywhere in the frame first advance in the next one.
    void beginFrame() { inFrame_ = true; }
    void update(float dt);
    // Drops every action (tests, shutdown).
    void clear() {
        entries_.clear();
        pausedTargets_.clear();
        inFrame_ = false;
    }

private:
    struct Entry {
        Ptr<Action> action;
        Node* target;
        bool alive = true;
        bool fresh = true;  // added during this frame: steps from the next one
    };
    bool isPaused(const Node* target) const;
    void retire(Entry& e, bool stopAction);
    std::vector<Entry> entries_;
    std::vector<const Node*> pausedTargets_;
    bool inFrame_ = false;
    int updating_ = 0;
    Action* stepping_ = nullptr;
};

}  // namespace engine
