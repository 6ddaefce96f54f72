/*
 * Gives the time in milliseconds from a replaceable source, falling back to the system clock while
 * none is installed.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
namespace {
ClockSource& installed() {
    static ClockSource source;
    return source;
}
}  // namespace

int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t nowMillis() {
    const ClockSource& source = installed();
    return source ? source() : systemMillis();
}

// Returns the old source so that a caller can put it back.
ClockSource setClock(ClockSource source) {
    ClockSource previous = std::move(installed());
    installed() = std::move(source);
    return previous;
}

ManualClock::ManualClock(int64_t startMillis) : millis_(std::make_shared<std::atomic<int64_t>>(startMillis)) {}

ClockSource ManualClock::source() const {
    // Shares the counter, so the source still works after its ManualClock is gone.
    return [state = millis_] { return state->load(); };
}

}  // namespace engine
