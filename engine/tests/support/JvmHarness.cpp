#include "JvmHarness.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace engine::test {
namespace {

std::mutex gStartMutex;
std::mutex gOutputMutex;  // separate: the JVM prints while it starts
std::string gOutput;
JavaVM* gVm = nullptr;
bool gTried = false;

// The JVM's print hook; it may be called on any of its threads.
jint JNICALL capture(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buffer[1024];
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    {
        std::lock_guard lock(gOutputMutex);
        if (n > 0) gOutput.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream, format, args);
}

}  // namespace

JavaVM* JvmHarness::start(const std::string& classPath, const std::vector<std::string>& options) {
    std::lock_guard lock(gStartMutex);
    if (gTried) return gVm;
    gTried = true;

    std::vector<std::string> texts{"-Djava.class.path=" + classPath, "-Xrs"};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> opts;
    for (auto& t : texts) opts.push_back({t.data(), nullptr});
    opts.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capture)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(opts.size());
    args.options = opts.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        log("JvmHarness: JNI_CreateJavaVM failed (%d)", static_cast<int>(rc));
        gVm = nullptr;
        return nullptr;
    }
    setJavaVM(gVm);
    return gVm;
}

JavaVM* JvmHarness::vm() {
    std::lock_guard lock(gStartMutex);
    return gVm;
}

std::string JvmHarness::output() {
    std::lock_guard lock(gOutputMutex);
    return gOutput;
}

void JvmHarness::clearOutput() {
    std::lock_guard lock(gOutputMutex);
    gOutput.clear();
}

}  // namespace engine::test
