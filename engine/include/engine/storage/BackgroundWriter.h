#pragma once
// Slow file work (encoding, writing, fsync) on a worker thread of its own, so
// the frame loop never waits for the disk.
//
// Jobs run one at a time in the order they were posted, so two writes of the
// same file land in that order and a write is on disk before any later one is
// done. A job reports through its Report: lines for the log and whether it
// failed. The lines reach engine::log() on the main thread, in job order, at
// the start of the next frame or in waitForPending(), whichever comes first.
//
// A job still waiting at the end of the queue is replaced, not followed, by a
// job posted with the same key: callers use this for writes that replace the
// whole file, where the newer job makes the older one's result obsolete.
//
// waitForPending() is for the moments the files must be on disk: the
// application going to the background or ending, and tests. The worker stops
// at process exit once the queue is empty. fork() waits for every job posted
// before it, so parent and child never write a file at once; the child starts
// with an empty queue and a worker of its own. Main thread only, except the jobs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    class Report {
    public:
        void line(std::string text) { lines_.push_back(std::move(text)); }
        void fail() { failed_ = true; }
        std::vector<std::string>& lines() { return lines_; }
        bool failed() const { return failed_; }

    private:
        std::vector<std::string> lines_;
        bool failed_ = false;
    };
    using Job = std::function<void(Report& report)>;

    static BackgroundWriter* getInstance();

    void post(const std::string& key, Job job);
    // Blocks until every job posted so far has run and logs their lines.
    // False when any job finished since the last wait reported a failure.
    bool waitForPending();
    // No job waiting or running.
    bool idle();

    struct State;

private:
    BackgroundWriter();
    ~BackgroundWriter() = delete;
    void deliverReports();
};

}  // namespace engine
