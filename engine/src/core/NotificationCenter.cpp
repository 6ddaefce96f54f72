/*
 * Keeps one list of observers by pointer and name, and calls the matching handlers in order of
 * registration, before postNotification returns. Posting works from a snapshot of the matches, and
 * removal both erases an entry and marks it, so a handler may add or remove observers in the
 * middle of a post.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

bool NotificationCenter::hasObserver(const void* observer, const std::string& name) const {
    return std::any_of(observations_.begin(), observations_.end(),
                       [&](const auto& o) { return o->observer == observer && o->name == name; });
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
    if (!handler) {
        log("NotificationCenter: observer for '%s' has no handler; ignored", name.c_str());
        return;
    }
    if (hasObserver(observer, name)) return;
    observations_.push_back(std::make_shared<Observation>(Observation{observer, name, std::move(handler)}));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(observations_, [&](const auto& o) {
        if (o->observer != observer || o->name != name) return false;
        // A post in progress may still share this entry through its snapshot; the flag is what
        // stops the call there.
        o->removed = true;
        return true;
    });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    std::erase_if(observations_, [&](const auto& o) {
        if (o->observer != observer) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    Ptr<Ref> keep(object);
    // Sharing the entries keeps a handler's own captures alive while it removes itself. Observers
    // added during the post wait for the next one.
    std::vector<std::shared_ptr<Observation>> due;
    for (const auto& o : observations_)
        if (o->name == name) due.push_back(o);
    for (const auto& o : due)
        if (!o->removed) o->handler(object);
}

}  // namespace engine
