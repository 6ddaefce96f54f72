#include "engine/storage/BackgroundWriter.h"

#include <SDL.h>
#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

struct BackgroundWriter::State {
    struct Queued {
        std::string key;
        Job job;
        uint64_t number;
    };

    std::mutex mutex;
    std::condition_variable work;      // the worker: a job came, or the process ends
    std::condition_variable finished;  // waiters: a job is done
    std::deque<Queued> queue;
    uint64_t posted = 0;
    uint64_t done = 0;               // jobs run in order, so every job up to this number has run
    std::vector<std::string> lines;  // reports not yet logged
    bool failed = false;             // since the last wait
    bool stopping = false;
    std::thread* worker = nullptr;  // never destroyed: a forked child drops its parent's

    // The worker's loop, until the process ends with nothing queued.
    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            runNext(lock);
        }
    }

    // Runs the first queued job with the lock released; its report is kept
    // for the main thread.
    void runNext(std::unique_lock<std::mutex>& lock) {
        Queued next = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        Report report;
        next.job(report);
        bool toLog = !report.lines().empty();
        lock.lock();
        done = next.number;
        failed = failed || report.failed();
        for (auto& line : report.lines()) lines.push_back(std::move(line));
        finished.notify_all();
        if (toLog) {
            lock.unlock();
            Director::getInstance()->getScheduler().performInMainThread(
                [] { BackgroundWriter::getInstance()->deliverReports(); });
            lock.lock();
        }
    }
};

namespace {

BackgroundWriter::State* liveState = nullptr;

// Before a fork: every write posted so far lands first, so parent and child
// never write the same file at once. The lock is held across the fork.
void settleForFork() {
    BackgroundWriter::State* state = liveState;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->finished.wait(lock, [state] { return state->done >= state->posted; });
    lock.release();
}
void unlockAfterFork() { liveState->mutex.unlock(); }
// The child has no worker: it starts afresh and leaves the parent's state
// (and its held lock) behind.
void startAfreshInChild() { liveState = new BackgroundWriter::State(); }

// Runs what is queued, then stops the worker; lines never logged go to stderr,
// as the log's sink may be gone by now.
void stopAtExit() {
    BackgroundWriter::State* state = liveState;
    std::thread* worker = nullptr;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
        state->work.notify_all();
        worker = state->worker;
    }
    if (worker && worker->joinable()) worker->join();
    std::lock_guard<std::mutex> lock(state->mutex);
    for (const auto& line : state->lines) std::fprintf(stderr, "%s\n", line.c_str());
    state->lines.clear();
}

}  // namespace

BackgroundWriter* BackgroundWriter::getInstance() {
    static BackgroundWriter* instance = new BackgroundWriter();
    return instance;
}

BackgroundWriter::BackgroundWriter() {
    liveState = new State();
    pthread_atfork(settleForFork, unlockAfterFork, startAfreshInChild);
    std::atexit(stopAtExit);
}

void BackgroundWriter::post(const std::string& key, Job job) {
    State* state = liveState;
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!key.empty() && !state->queue.empty() && state->queue.back().key == key) {
        state->queue.back().job = std::move(job);
        state->queue.back().number = ++state->posted;
    } else {
        state->queue.push_back({key, std::move(job), ++state->posted});
    }
    if (!state->worker) {
        try {
            state->worker = new std::thread([state] {
                state->run();
                // Jobs that call SDL leave its per-thread error text behind; SDL
                // frees that only for threads it started itself.
                SDL_TLSCleanup();
            });
        } catch (const std::system_error& e) {
            // No thread to be had: the job runs here rather than never.
            log("BackgroundWriter: no worker thread (%s); writing on the calling thread", e.what());
            while (!state->queue.empty()) state->runNext(lock);
            return;
        }
    }
    state->work.notify_one();
}

bool BackgroundWriter::waitForPending() {
    State* state = liveState;
    bool ok = true;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        uint64_t target = state->posted;
        state->finished.wait(lock, [&] { return state->done >= target; });
        ok = !state->failed;
        state->failed = false;
    }
    deliverReports();
    return ok;
}

bool BackgroundWriter::idle() {
    State* state = liveState;
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->done == state->posted;
}

void BackgroundWriter::deliverReports() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(liveState->mutex);
        lines.swap(liveState->lines);
    }
    for (const auto& line : lines) log("%s", line.c_str());
}

}  // namespace engine
