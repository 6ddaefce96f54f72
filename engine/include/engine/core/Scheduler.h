#pragma once
// Timers on targets, run once a frame by the director before the actions.
// Targets are not retained: a node unschedules itself when it is cleaned up
// or destroyed. Callbacks may schedule and unschedule freely, themselves included.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    // Every `interval` seconds (0: every frame), `repeat` more times after the
    // first, the first after `delay`. Scheduling an existing key replaces it.
    void schedule(Callback fn, const void* target, const std::string& key, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs `fn` on the main thread at the start of the next update. Thread-safe.
    void performInMainThread(std::function<void()> fn);

    // One frame: queued main-thread functions, then every due timer.
    void update(float dt);
    // Drops every timer and paused target (tests, shutdown).
    void clear();
    // Only the queued main-thread functions (the director runs them even while paused).
    void runMainThreadQueue();

private:
    struct Timer {
        Callback fn;
        const void* target;
        std::string key;
        double interval;
        unsigned repeat;   // remaining repeats after the next fire (kRepeatForever: no end)
        double untilNext;  // seconds until the next fire
        bool alive = true;
        bool fresh = true;  // scheduled during this frame: first counts from the next
    };
    Timer* find(const std::string& key, const void* target) const;

    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
    std::vector<const void*> pausedTargets_;

    std::mutex queueMutex_;
    std::deque<std::function<void()>> mainThreadQueue_;
};

}  // namespace engine
