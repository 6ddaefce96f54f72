#pragma once
// Named notifications delivered synchronously to observers, in the order they were added.
//
// An observer is any pointer used as a key (usually the observing node itself);
// the centre never dereferences it. Handlers may add or remove observers while a
// notification is being posted: one removed before its turn is not called, and
// one added during the post first hears the next post. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // A second add of the same observer and name is ignored.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    // `object` is kept alive for the whole post.
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* observer, const std::string& name) const;

private:
    NotificationCenter() = default;

    struct Observation {
        const void* observer;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    // Shared so a post in progress keeps a handler alive even if it removes itself.
    std::vector<std::shared_ptr<Observation>> observations_;
};

}  // namespace engine
