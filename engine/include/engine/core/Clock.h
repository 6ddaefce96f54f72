#pragma once
// The one source of "now" for the whole program, in milliseconds since the epoch.
//
// The system clock by default. Tests and scripted runs (`--now-ms`) install a
// ManualClock instead, which only moves when told to. Install sources at start-up
// or from the main thread; reading is safe wherever the installed source is.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

using ClockSource = std::function<int64_t()>;

int64_t nowMillis();
// An empty function restores the system clock. Returns the previous source.
ClockSource setClock(ClockSource source);
// The system clock itself, whatever source is installed.
int64_t systemMillis();

// A clock that stands still until set or advanced. Its source() shares the
// clock's state, so it keeps working after the ManualClock object is gone.
class ManualClock {
public:
    explicit ManualClock(int64_t startMillis = 0);

    int64_t now() const { return *millis_; }
    void set(int64_t millis) { *millis_ = millis; }
    void advance(int64_t millis) { *millis_ += millis; }
    ClockSource source() const;

private:
    std::shared_ptr<std::atomic<int64_t>> millis_;
};

}  // namespace engine
