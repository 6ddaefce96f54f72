/*
 * Calls from the VM update three process-wide variables, and plain getters hand them to the test;
 * nothing here resets them, so counts add up over the library's life.
 */
#include "HostTestLibrary.h"

#include <jni.h>

namespace {
int gLoads = 0;
int gCloudCalls = 0;
std::string gLastCloudData;
}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) {
    ++gLoads;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv* env, jclass, jint key,
                                                                                        jstring data) {
    ++gCloudCalls;
    const char* chars = data ? env->GetStringUTFChars(data, nullptr) : nullptr;
    // Copies the text before the release below ends the pointer's life; key 7 with null data, or a
    // failed fetch, gives "7 <null>".
    gLastCloudData = std::to_string(key) + " " + (chars ? chars : "<null>");
    if (chars) env->ReleaseStringUTFChars(data, chars);
}

int hostTestLibraryLoads() { return gLoads; }
int hostTestLibraryCloudCalls() { return gCloudCalls; }

}  // extern "C"

std::string hostTestLibraryLastCloudData() { return gLastCloudData; }
