#pragma once
// The engine log of one test, split in two: the game's own lines, and the host
// calls the game attempted. Without a Java VM every attempted host call leaves
// one line "jni: no Java environment for <class path>.<method>"; it is read back
// as "<class name>.<method>", e.g. "AdsHandler.adMobInitializeBanner".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

class HostCallLog {
public:
    static constexpr std::string_view kNoJavaPrefix = "jni: no Java environment for ";

    // The game's own lines, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : capture_.lines())
            if (!isJni(line)) out.push_back(line);
        return out;
    }

    // The attempted host calls, in order.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> out;
        for (const auto& line : capture_.lines()) {
            if (!line.starts_with(kNoJavaPrefix)) continue;
            std::string call = line.substr(kNoJavaPrefix.size());
            auto slash = call.rfind('/');
            out.push_back(slash == std::string::npos ? call : call.substr(slash + 1));
        }
        return out;
    }

    // Everything, as logged.
    const std::vector<std::string>& all() const { return capture_.lines(); }
    void clear() { capture_.clear(); }

private:
    static bool isJni(const std::string& line) { return line.starts_with("jni: "); }

    engine::LogCapture capture_;
};
