#include "AdSelfTest.h"

#include <cstdio>
#include <string>

#include "TovlaAdServiceX.h"
#include "engine/core/Log.h"

namespace desktop {

int runAdSelfTest() {
    // Its own service: the shared one, and whatever a session keeps in it, stays untouched.
    TovlaAdServiceX service;
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    service.NAS_Initialize();
    // No host runs beside it: the engine's notes of host calls that found no
    // Java VM are no part of the report.
    engine::setLogSink([](const std::string& line) {
        if (!line.starts_with("jni: ")) std::printf("%s\n", line.c_str());
    });
    service.NAS_Tester();
    engine::setLogSink(std::move(previous));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace desktop
