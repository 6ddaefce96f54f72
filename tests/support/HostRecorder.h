#pragma once
// The host side of a game test: a real JVM in the test process with recording
// host classes (tests/host), so the bridges make their real JNI calls and the
// test reads back what reached the host, as "method arg|arg|...".

#include <sstream>
#include <string>
#include <vector>

#include "JvmHarness.h"
#include "engine/platform/Jni.h"

class HostRecorder {
public:
    // Starts the JVM once per process; false when it cannot start.
    static bool start() { return engine::test::JvmHarness::start(GAME_TEST_CLASSES) != nullptr; }

    // The calls since the last drain, in order.
    static std::vector<std::string> drain() {
        std::vector<std::string> calls;
        auto all = engine::jni::callStaticString("velloria/test/HostRecord", "drain", "()Ljava/lang/String;");
        if (!all || all->empty()) return calls;
        std::istringstream lines(*all);
        for (std::string line; std::getline(lines, line);) calls.push_back(line);
        return calls;
    }
};
