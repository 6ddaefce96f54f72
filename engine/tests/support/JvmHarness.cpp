#include "JvmHarness.h"

#include <jvmti.h>

#include <algorithm>
#include <atomic>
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

// The heap walk's root report: counts the JNI-local roots of one thread,
// known by its tag, and follows no object further.
struct LocalRoots {
    jlong threadTag;
    int count;
};

jint JNICALL countLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong, jlong, jlong,
                            jlong*, jlong*, jint, void* data) {
    auto* roots = static_cast<LocalRoots*>(data);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info->jni_local.thread_tag == roots->threadTag) ++roots->count;
    return 0;
}

// A JVMTI environment that may tag objects; null when the VM has none.
jvmtiEnv* openTaggingJvmti() {
    jvmtiEnv* jvmti = nullptr;
    JavaVM* vm = JvmHarness::vm();
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) return nullptr;
    jvmtiCapabilities capabilities{};
    capabilities.can_tag_objects = 1;
    if (jvmti->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE) return nullptr;
    return jvmti;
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

int JvmHarness::localReferences() {
    static jvmtiEnv* const jvmti = openTaggingJvmti();
    JNIEnv* env = getEnv();
    if (!jvmti || !env) return -1;
    // The thread is known in the walk by a tag of its own; the reference to
    // its Thread object is dropped before the walk so that it is not counted.
    static std::atomic<jlong> nextTag{1};
    thread_local const jlong tag = nextTag++;
    jthread self = nullptr;
    if (jvmti->GetCurrentThread(&self) != JVMTI_ERROR_NONE) return -1;
    jvmtiError tagged = jvmti->SetTag(self, tag);
    env->DeleteLocalRef(self);
    if (tagged != JVMTI_ERROR_NONE) return -1;

    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = countLocalRoot;
    LocalRoots roots{tag, 0};
    if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &roots) != JVMTI_ERROR_NONE) return -1;
    return roots.count;
}

}  // namespace engine::test
