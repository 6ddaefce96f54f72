/*
 * Starts the Java VM inside this process and turns the launcher's requests into static calls on
 * Java classes. Control also runs the other way: startVm registers native functions through which
 * the host runtime asks for screenshots, log lines and redacted text. These functions get no
 * JavaHost pointer, so the screenshot callback sits in a static shared by the whole process. The
 * order is beginStartVm, waitForVm, configure, and then the other calls.
 */
#include "JavaHost.h"

#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "ClassDataArchive.h"
#include "JvmOptions.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace desktop {
namespace {

constexpr const char* kRuntime = "com/velloria/host/HostRuntime";

// Being a local static, it is made on first use and outlives any JavaHost; an empty function means
// that nobody takes screenshots.
std::function<bool(const std::string&)>& screenshotTaker() {
    static std::function<bool(const std::string&)> taker;
    return taker;
}

void JNICALL nativeSaveScreenshot(JNIEnv* env, jclass, jstring path) {
    std::optional<std::string> p = engine::jni::toStdString(env, path);
    if (!p) {
        engine::log("host: a screenshot was asked for without a path");
        return;
    }
    // The emptiness test must come first: calling an empty std::function throws, and a C++
    // exception must not unwind into the JVM's frames.
    if (!screenshotTaker() || !screenshotTaker()(*p)) engine::log("host: could not save the screenshot %s", p->c_str());
}

void JNICALL nativeLog(JNIEnv* env, jclass, jstring line) {
    // The line goes in as an argument, not as the format, so a percent sign in Java's text is
    // printed as it stands.
    engine::log("%s", engine::jni::toStdString(env, line).value_or("(null)").c_str());
}

// Null stays null, while a string that cannot be converted comes back as an empty one.
jstring JNICALL nativeRedact(JNIEnv* env, jclass, jstring text) {
    if (!text) return nullptr;
    return engine::jni::toJString(env, engine::redactSecrets(engine::jni::toStdString(env, text).value_or("")));
}

// Whether the JVM maps a class-data archive: it then says "sharing" in its
// java.vm.info, as `java -version` shows.
bool sharesClassData(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty =
        system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    jstring key = env->NewStringUTF("java.vm.info");
    auto info =
        getProperty && key ? static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key)) : nullptr;
    std::optional<std::string> text = engine::jni::toStdString(env, info);
    // A failed lookup leaves a Java exception pending, and startVm goes on to make more JNI calls,
    // which must not run with one.
    env->ExceptionClear();
    // No Java method called this code, so no return to Java would free these references; they
    // would last until the thread detaches.
    for (jobject ref : {static_cast<jobject>(system), static_cast<jobject>(key), static_cast<jobject>(info)})
        if (ref) env->DeleteLocalRef(ref);
    return text && text->find("sharing") != std::string::npos;
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

}  // namespace

JNIEnv* JavaHost::env() { return engine::getEnv(); }

void JavaHost::beginStartVm() {
    try {
        // The thread writes vm_, started_ and startError_ without a lock, so they may be read only
        // after the join in waitForVm. That join must also come before this object is destroyed,
        // because destroying a joinable std::thread ends the process.
        starter_ = std::thread([this] {
            // startVm can fail after the VM was created, for example when the host classes are
            // missing, so the detach below depends on vm_ and not on started_.
            started_ = startVm(startError_);
            // The calls that follow come from the launcher's thread, which attaches itself.
            if (vm_) vm_->DetachCurrentThread();
        });
    } catch (const std::system_error&) {
        // waitForVm starts it
    }
}

// To be called once: after the join starter_ is no longer joinable, so a second call would try to
// create another VM, which JNI refuses within one process.
bool JavaHost::waitForVm(std::string& error) {
    if (!starter_.joinable()) return startVm(error);
    starter_.join();
    error = startError_;
    return started_;
}

bool JavaHost::startVm(std::string& error) {
    const std::string fault = archiveFault(VELLORIA_HOST_ARCHIVE, VELLORIA_HOST_ARCHIVE_RECORD);
    if (!fault.empty())
        engine::log("host: class-data archive %s not used (%s); the JVM starts without it", VELLORIA_HOST_ARCHIVE,
                    fault.c_str());
    // An empty path leaves out the archive option. The object must outlive JNI_CreateJavaVM, since
    // the options it hands over point into its strings.
    desktop::JvmInitArgs args(fault.empty() ? VELLORIA_HOST_ARCHIVE : "");
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), args.get()) != JNI_OK) {
        error = "cannot start the Java VM";
        return false;
    }
    if (fault.empty() && !sharesClassData(env))
        engine::log(
            "host: the JVM refused the class-data archive %s (made by another JVM?); the host classes load "
            "without it",
            VELLORIA_HOST_ARCHIVE);
    jclass runtime = env->FindClass(kRuntime);
    if (!runtime) {
        env->ExceptionClear();
        error = std::string("the host classes are missing from ") + VELLORIA_HOST_JAR;
        return false;
    }
    // Each entry pairs a Java method's name and signature with a function; "(Ljava/lang/String;)V"
    // takes one String and returns nothing. Both must match the Java declaration or registration
    // fails. Binding by pointer lets the functions stay in the unnamed namespace, with no exported
    // Java_ names.
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeSaveScreenshot"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeSaveScreenshot)},
        {const_cast<char*>("nativeLog"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeLog)},
        {const_cast<char*>("nativeRedact"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&nativeRedact)},
    };
    if (env->RegisterNatives(runtime, natives, std::size(natives)) != JNI_OK) {
        env->ExceptionClear();
        error = "cannot register the launcher's native methods with the host";
        return false;
    }
    // When waitForVm runs this on the caller's thread, that thread stays attached, so the
    // reference would not go by itself.
    env->DeleteLocalRef(runtime);
    // The engine learns the VM from the library's JNI_OnLoad; until then it is set here.
    engine::setJavaVM(vm_);
    return true;
}

bool JavaHost::configure(const Options& options, const std::string& gameLibrary, std::string& error) {
    // An empty trace file is passed as a null String, and the installed list as one String: "a"
    // and "b" arrive as "a,b". The host is configured before the library loads, and a failure here
    // leaves the library unloaded.
    bool configured = engine::jni::callStaticBoolean(
        kRuntime, "configure", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;)Z",
        options.traceFile.empty() ? nullptr : options.traceFile.c_str(), options.dataDir, options.ads, options.network,
        joined(options.installed, ","));
    if (!configured) {
        error = "the host could not be configured (trace file " + options.traceFile + ")";
        return false;
    }
    if (!engine::jni::callStaticBoolean(kRuntime, "loadGameLibrary", "(Ljava/lang/String;)Z", gameLibrary)) {
        error = "the host could not load the game library " + gameLibrary;
        return false;
    }
    return true;
}

void JavaHost::stop() {
    // The VM is left to the process's exit: destroying it waits on host threads.
    screenshotTaker() = nullptr;
}

void JavaHost::setGameTime(double seconds) { engine::jni::callStaticVoid(kRuntime, "setGameTime", "(D)V", seconds); }

void JavaHost::signIn(const std::string& email, const std::string& token) {
    // The user's secrets are known from here on: no line of the run may show them.
    engine::addLogSecret(email);
    engine::addLogSecret(token);
    engine::jni::callStaticVoid(kRuntime, "setUser", "(Ljava/lang/String;Ljava/lang/String;)V", email, token);
}

void JavaHost::pump(double seconds) { engine::jni::callStaticVoid(kRuntime, "pump", "(D)V", seconds); }

bool JavaHost::deliverCallback(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    // The arguments travel as one String: "interstitialReady" with "6" sends "6", and a callback
    // without arguments sends "". The error is written only when the host returns false.
    if (engine::jni::callStaticBoolean(kRuntime, "deliverCallback", "(Ljava/lang/String;Ljava/lang/String;)Z", name,
                                       joined(args, " ")))
        return true;
    error = "host: no callback '" + name + "' taking '" + joined(args, " ") + "'";
    return false;
}

void JavaHost::showMessageBox(const std::string& title, const std::string& text) {
    engine::jni::callStaticVoid("com/velloria/game/VelloriaActivity", "showMessageBox",
                                "(Ljava/lang/String;Ljava/lang/String;)V", title, text);
}

bool JavaHost::isInterstitialShowing() {
    return engine::jni::callStaticBoolean(kRuntime, "isInterstitialShowing", "()Z");
}

std::string JavaHost::shownInterstitial() {
    return engine::jni::callStaticString(kRuntime, "shownInterstitial", "()Ljava/lang/String;").value_or("");
}

// This does not itself bring the game back: Launcher::frame asks shownInterstitial on each pass
// and ends the AdShown cause once that is empty.
void JavaHost::closeInterstitial() { engine::jni::callStaticVoid(kRuntime, "closeInterstitial", "()V"); }

void JavaHost::setScreenshotTaker(std::function<bool(const std::string& path)> taker) {
    screenshotTaker() = std::move(taker);
}

}  // namespace desktop
