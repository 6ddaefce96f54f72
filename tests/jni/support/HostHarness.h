#pragma once
// The desktop host classes in this test process's JVM, with the native side a
// launcher would register (logger, screenshot writer), recording stand-ins for
// the game's ad callbacks where a test wants them (the game services' one is
// left to a loaded library), and the host trace read back as parsed JSON.

#include <functional>
#include <string>
#include <vector>

namespace hosttest {

struct TraceEntry {
    double t = 0;
    std::string cls;
    std::string method;
    std::string signature;
    std::string args;  // the argument array as compact JSON
    bool callback = false;
    std::string line;  // as written
};

// Starts the JVM on the host classes (and the test helpers) with -Xcheck:jni
// and registers the launcher's natives. False when any of it fails.
bool start();
// Registers the recording stand-ins for the game's ad callbacks.
bool recordCallbacks();

// HostRuntime.configure; an empty text is passed as null.
bool configure(const std::string& traceFile, const std::string& dataFolder, const std::string& ads, bool networkOn,
               const std::string& installed);
void setUser(const char* email, const char* token);
void setGameTime(double seconds);
void pump(double seconds);

// The trace kept in memory, oldest first; clearTrace() forgets it.
std::vector<TraceEntry> trace();
void clearTrace();
// Parses one trace line; a line that is not a trace object gives an entry with an empty method.
TraceEntry parseTraceLine(const std::string& line);
// The same JSON value written compactly, for comparing argument lists.
std::string canonicalJson(const std::string& json);

// Callbacks the host delivered to the "game", as "name arg arg" (strings as they came).
std::vector<std::string>& deliveredCallbacks();
// Runs inside each delivered callback, after it is recorded (the game reacting).
void onCallback(std::function<void(const std::string&)> reaction);
// Paths the host asked the screenshot writer to fill.
std::vector<std::string>& screenshotRequests();

// Takes the launcher's natives (logger, screenshot writer) away and gives them back.
bool unregisterLauncherNatives();
bool registerLauncherNatives();

// What the JVM printed (its -Xcheck:jni warnings among it) since the last clear.
std::string jvmOutput();
void clearJvmOutput();

}  // namespace hosttest
