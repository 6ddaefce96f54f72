/*
 * Drives the Java host from C++ tests through static JNI calls and records what the host sends
 * back. Native functions registered on two Java classes append to process-wide lists, which
 * outlive a single test and so are cleared by the fixture between tests. The virtual machine has
 * to be started first, since registration and the calls into the runtime class go through it.
 * Trace lines come back as JSON text and are parsed into entries for comparison.
 */
#include "HostHarness.h"

#include <jansson.h>

#include <memory>

#include "JvmHarness.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace hosttest {
namespace {

constexpr const char* kRuntime = "com/velloria/host/HostRuntime";
constexpr const char* kAdsHandler = "com/tovlasoft/AdNetworks/AdsHandler";

std::vector<std::string> gCallbacks;
std::vector<std::string> gScreenshots;
std::function<void(const std::string&)> gReaction;

// A string that cannot be converted shows up as "<null>", so a record keeps its shape and the test
// can still match it.
std::string text(JNIEnv* env, jstring s) { return engine::jni::toStdString(env, s).value_or("<null>"); }

// The record is stored before the reaction runs, so a reaction that looks at the list finds the
// callback it is answering as the last entry.
void delivered(const std::string& what) {
    gCallbacks.push_back(what);
    if (gReaction) gReaction(what);
}

// Each record is the callback name followed by its arguments, separated by single spaces: status 2
// becomes "signInStatus 2", and id 3 with placement "home" becomes "interstitialReady 3 home".
void JNICALL signInStatus(JNIEnv*, jclass, jint status) { delivered("signInStatus " + std::to_string(status)); }
void JNICALL checkApplicationInstalled(JNIEnv*, jclass, jint flag) {
    delivered("checkApplicationInstalled " + std::to_string(flag));
}
void JNICALL rewardUser(JNIEnv*, jclass) { delivered("rewardUser"); }
void JNICALL showNativeMessageBox(JNIEnv* env, jclass, jstring title, jstring message) {
    delivered("showNativeMessageBox " + text(env, title) + " " + text(env, message));
}
void JNICALL bannerFailedToLoad(JNIEnv*, jclass, jint id) { delivered("bannerFailedToLoad " + std::to_string(id)); }
void JNICALL bannerLoaded(JNIEnv*, jclass, jint id) { delivered("bannerLoaded " + std::to_string(id)); }
void JNICALL interstitialFailedToLoad(JNIEnv* env, jclass, jint id, jstring placement) {
    delivered("interstitialFailedToLoad " + std::to_string(id) + " " + text(env, placement));
}
void JNICALL interstitialReady(JNIEnv* env, jclass, jint id, jstring placement) {
    delivered("interstitialReady " + std::to_string(id) + " " + text(env, placement));
}

// The line goes in as an argument to "%s", so a percent sign in Java text is not read as a format
// directive.
void JNICALL nativeLog(JNIEnv* env, jclass, jstring line) { engine::log("%s", text(env, line).c_str()); }
void JNICALL nativeSaveScreenshot(JNIEnv* env, jclass, jstring path) { gScreenshots.push_back(text(env, path)); }
jstring JNICALL nativeRedact(JNIEnv* env, jclass, jstring line) {
    return engine::jni::toJString(env, engine::redactSecrets(text(env, line)));
}

// Needs a running virtual machine, and returns false when there is no environment, the class
// cannot be found or the binding is refused.
bool registerOn(const char* classPath, const JNINativeMethod* methods, jint count) {
    JNIEnv* env = engine::getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and few JNI calls are legal in that
        // state.
        engine::jni::clearException(env, classPath);
        return false;
    }
    bool ok = env->RegisterNatives(cls, methods, count) == JNI_OK;
    if (!ok) engine::jni::clearException(env, "RegisterNatives");
    // A native thread that never returns to Java does not get its local references freed on its
    // own.
    env->DeleteLocalRef(cls);
    return ok;
}

// The function name doubles as the Java method name, so renaming one of these functions breaks its
// binding. The signature must agree with the C++ parameters after the environment and class:
// "(ILjava/lang/String;)V" means jint, then jstring. The reinterpret_cast hides a disagreement
// from the compiler.
#define NATIVE(name, sig) \
    JNINativeMethod { const_cast<char*>(#name), const_cast<char*>(sig), reinterpret_cast<void*>(&name) }

const JNINativeMethod kAdsCallbacks[] = {
    NATIVE(signInStatus, "(I)V"),
    NATIVE(checkApplicationInstalled, "(I)V"),
    NATIVE(rewardUser, "()V"),
    NATIVE(showNativeMessageBox, "(Ljava/lang/String;Ljava/lang/String;)V"),
    NATIVE(bannerFailedToLoad, "(I)V"),
    NATIVE(bannerLoaded, "(I)V"),
    NATIVE(interstitialFailedToLoad, "(ILjava/lang/String;)V"),
    NATIVE(interstitialReady, "(ILjava/lang/String;)V"),
};
const JNINativeMethod kLauncherNatives[] = {
    NATIVE(nativeLog, "(Ljava/lang/String;)V"),
    NATIVE(nativeSaveScreenshot, "(Ljava/lang/String;)V"),
    NATIVE(nativeRedact, "(Ljava/lang/String;)Ljava/lang/String;"),
};

#undef NATIVE

// Takes the array by reference, so the count follows the table as rows are added and a plain
// pointer does not compile.
template <size_t N>
jint countOf(const JNINativeMethod (&)[N]) {
    return static_cast<jint>(N);
}

using JsonPtr = std::unique_ptr<json_t, decltype(&json_decref)>;

// JSON_ENCODE_ANY lets bare numbers and strings through as well as arrays and objects. The text is
// allocated by jansson and must be freed here; a null value gives an empty string.
std::string dump(const json_t* value) {
    if (!value) return {};
    char* text = json_dumps(value, JSON_COMPACT | JSON_ENCODE_ANY);
    std::string out = text ? text : "";
    free(text);
    return out;
}

// An absent key and a value that is not a string both give an empty string.
std::string stringMember(const json_t* object, const char* key) {
    const char* s = json_string_value(json_object_get(object, key));
    return s ? s : "";
}

}  // namespace

bool start() {
    std::string classPath = std::string(VELLORIA_HOST_CLASSES) + ":" + BRIDGE_TEST_CLASSES;
    // The order matters: registration looks the runtime class up in the machine that has just been
    // started, and is skipped if the start failed.
    return engine::test::JvmHarness::start(classPath, {"-Xcheck:jni"}) && registerLauncherNatives();
}

bool recordCallbacks() { return registerOn(kAdsHandler, kAdsCallbacks, countOf(kAdsCallbacks)); }

bool registerLauncherNatives() { return registerOn(kRuntime, kLauncherNatives, countOf(kLauncherNatives)); }

bool unregisterLauncherNatives() {
    JNIEnv* env = engine::getEnv();
    jclass cls = env ? env->FindClass(kRuntime) : nullptr;
    if (!cls) return false;
    bool ok = env->UnregisterNatives(cls) == JNI_OK;
    env->DeleteLocalRef(cls);
    return ok;
}

bool configure(const std::string& traceFile, const std::string& dataFolder, const std::string& ads, bool networkOn,
               const std::string& installed) {
    // The pointer refers into the caller's string, which outlives the call below. Only the ads
    // value is passed on as it is when empty; the other strings become null.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    return engine::jni::callStaticBoolean(
        kRuntime, "configure", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;)Z",
        orNull(traceFile), orNull(dataFolder), ads, networkOn, orNull(installed));
}

void setUser(const char* email, const char* token) {
    engine::jni::callStaticVoid(kRuntime, "setUser", "(Ljava/lang/String;Ljava/lang/String;)V", email, token);
}

void setGameTime(double seconds) { engine::jni::callStaticVoid(kRuntime, "setGameTime", "(D)V", seconds); }
void pump(double seconds) { engine::jni::callStaticVoid(kRuntime, "pump", "(D)V", seconds); }

std::vector<TraceEntry> trace() {
    std::vector<TraceEntry> entries;
    int n = engine::jni::callStaticInt(kRuntime, "traceSize", "()I");
    for (int i = 0; i < n; ++i) {
        auto line = engine::jni::callStaticString(kRuntime, "traceLine", "(I)Ljava/lang/String;", i);
        // A line that could not be fetched still yields an entry, with empty text, so positions
        // match the Java trace.
        entries.push_back(parseTraceLine(line.value_or("")));
    }
    return entries;
}

void clearTrace() { engine::jni::callStaticVoid(kRuntime, "clearTrace", "()V"); }

// Text that is not a JSON object gives an entry with just the line filled in. For
// {"t":1.5,"args":[1, 2],"dir":"callback"} the result has t 1.5, args "[1,2]" and callback true,
// while class, method and signature are empty.
TraceEntry parseTraceLine(const std::string& line) {
    TraceEntry e;
    e.line = line;
    JsonPtr root(json_loads(line.c_str(), 0, nullptr), &json_decref);
    if (!json_is_object(root.get())) return e;
    e.t = json_number_value(json_object_get(root.get(), "t"));
    e.cls = stringMember(root.get(), "class");
    e.method = stringMember(root.get(), "method");
    e.signature = stringMember(root.get(), "signature");
    e.args = dump(json_object_get(root.get(), "args"));
    e.callback = stringMember(root.get(), "dir") == "callback";
    return e;
}

// Parsing and dumping again removes spacing differences, so "[1, 2]" and "[1,2]" compare equal.
// Invalid input comes back inside a marker that shows up in the failed comparison.
std::string canonicalJson(const std::string& json) {
    JsonPtr value(json_loads(json.c_str(), JSON_DECODE_ANY, nullptr), &json_decref);
    return value ? dump(value.get()) : "<not JSON: " + json + ">";
}

// This is the live list, not a copy, so callers can clear it and later callbacks appear in it.
std::vector<std::string>& deliveredCallbacks() { return gCallbacks; }
// Replaces the previous reaction; passing nullptr leaves callbacks recorded but unanswered.
void onCallback(std::function<void(const std::string&)> reaction) { gReaction = std::move(reaction); }
std::vector<std::string>& screenshotRequests() { return gScreenshots; }

std::string jvmOutput() { return engine::test::JvmHarness::output(); }
void clearJvmOutput() { engine::test::JvmHarness::clearOutput(); }

}  // namespace hosttest
