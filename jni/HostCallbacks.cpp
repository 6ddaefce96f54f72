// The callbacks the host's classes declare as native methods, exported under
// their JNI names. Each forwards to the ad service; strings are copied for the
// forwarded call and released when it returns. A null string is not an empty
// one: a callback that needs its text logs one line and does nothing else.

#include <jni.h>

#include <optional>
#include <string>

#include "TovlaAdServiceX.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace {

TovlaAdServiceX& ads() { return *TovlaAdServiceX::sharedTovlaAdServiceX(); }

// The text of a string the callback cannot do without; nothing (and one log line) for null.
std::optional<std::string> neededText(JNIEnv* env, jstring text, const char* callback, const char* parameter) {
    std::optional<std::string> out = engine::jni::toStdString(env, text);
    if (!out) engine::log("host callback %s: no %s, ignored", callback, parameter);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass, jint status) {
    ads().NAS_signInStatus(status);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_checkApplicationInstalled(JNIEnv*, jclass,
                                                                                          jint installed) {
    ads().NAS_checkApplicationInstalled(installed);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass) { ads().NAS_RewardUser(); }

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_showNativeMessageBox(JNIEnv* env, jclass, jstring title,
                                                                                     jstring message) {
    // The service opens a box only when both texts are there.
    std::optional<std::string> t = engine::jni::toStdString(env, title);
    std::optional<std::string> m = engine::jni::toStdString(env, message);
    ads().NAS_showNativeMessageBox(t ? t->c_str() : nullptr, m ? m->c_str() : nullptr);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass, jint id) {
    ads().NAS_BannerFailedToLoad(id);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass, jint id) {
    ads().NAS_BannerLoaded(id);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_interstitialFailedToLoad(JNIEnv* env, jclass, jint id,
                                                                                         jstring placement) {
    if (auto p = neededText(env, placement, "interstitialFailedToLoad", "placement"))
        ads().NAS_InterstitialFailedToLoad(id, *p);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_interstitialReady(JNIEnv* env, jclass, jint id,
                                                                                  jstring placement) {
    if (auto p = neededText(env, placement, "interstitialReady", "placement")) ads().NAS_InterstitialReady(id, *p);
}

// Cloud data is read and not used; it touches no game state, so any thread may bring it.
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv* env, jclass, jint,
                                                                                        jstring data) {
    neededText(env, data, "cloudDataReceived", "data");
}

}  // extern "C"
