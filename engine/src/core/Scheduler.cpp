/*
 * Counts down timers, each known by its target and key, and fires them from update; a separate
 * queue takes functions from other threads for runMainThreadQueue to run. While update loops, the
 * schedule and unschedule methods only clear a timer's alive flag, and the erase waits for the
 * loop to finish; otherwise dead timers go at once. Only the queue is locked, so timers and paused
 * targets must stay on one thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    for (auto& t : timers_)
        if (t->alive && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback fn, const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (Timer* old = find(key, target)) old->alive = false;
    // The flag acts on the whole target: scheduling one timer also pauses or resumes the target's
    // others.
    if (paused)
        pauseTarget(target);
    else
        resumeTarget(target);
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->key = key;
    t->interval = interval;
    t->repeat = repeat;
    // The first firing waits for both: delay 0.5 and interval 1 give 1.5 seconds, then one each
    // second.
    t->untilNext = static_cast<double>(delay) + interval;
    t->fresh = updating_;
    timers_.push_back(std::move(t));
    if (!updating_) std::erase_if(timers_, [](const auto& x) { return !x->alive; });
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target)) t->alive = false;
    if (!updating_) std::erase_if(timers_, [](const auto& x) { return !x->alive; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->alive = false;
    std::erase(pausedTargets_, target);
    if (!updating_) std::erase_if(timers_, [](const auto& x) { return !x->alive; });
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) { std::erase(pausedTargets_, target); }

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(fn));
}

void Scheduler::runMainThreadQueue() {
    // The batch runs with the lock released, so a function may queue another without deadlock;
    // that one runs on the next call.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(mainThreadQueue_);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::clear() {
    timers_.clear();
    pausedTargets_.clear();
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainThreadQueue_.clear();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Timers added by callbacks land at the end, fresh; index rather than iterate.
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || t->fresh || isTargetPaused(t->target)) continue;
        t->untilNext -= dt;
        if (t->untilNext > kTimeEpsilon) continue;
        // Carry the overshoot so repeating timers keep their period; an
        // every-frame timer fires once a frame.
        double fired = t->interval > 0 ? t->interval : dt;
        // With 0.2 left, interval 1 and dt 0.5, the timer reaches -0.3 and restarts at 0.7. With
        // dt 3 it would stand at -1.8, so it is set to 0 and fires once in the next update.
        t->untilNext += t->interval;
        if (t->untilNext < -kTimeEpsilon && t->interval > 0) t->untilNext = 0;  // no burst catch-up
        // repeat counts the firings after the first: 2 fires three times. It is settled before the
        // call, so isScheduled is already false inside the last callback.
        if (t->repeat == 0)
            t->alive = false;
        else if (t->repeat != kRepeatForever)
            --t->repeat;
        Callback fn = t->fn;  // the callback may unschedule (and so free) its own timer
        fn(static_cast<float>(fired));
    }
    updating_ = false;
    std::erase_if(timers_, [](const auto& x) { return !x->alive; });
    for (auto& t : timers_) t->fresh = false;
}

}  // namespace engine
