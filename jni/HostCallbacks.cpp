// The callbacks the host's classes declare as native methods, exported under
// their JNI names. Each forwards to the ad service; strings are copied for the
// forwarded call and released when it returns.

#include <jni.h>

#include <string>

#include "TovlaAdServiceX.h"
#include "engine/Jni.h"

namespace {
TovlaAdServiceX& ads() { return *TovlaAdServiceX::sharedTovlaAdServiceX(); }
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
    std::string t = engine::jni::toStdString(env, title);
    std::string m = engine::jni::toStdString(env, message);
    ads().NAS_showNativeMessageBox(t.c_str(), m.c_str());
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass, jint id) {
    ads().NAS_BannerFailedToLoad(id);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass, jint id) {
    ads().NAS_BannerLoaded(id);
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_interstitialFailedToLoad(JNIEnv* env, jclass, jint id,
                                                                                         jstring placement) {
    ads().NAS_InterstitialFailedToLoad(id, engine::jni::toStdString(env, placement));
}

JNIEXPORT void JNICALL Java_com_tovlasoft_AdNetworks_AdsHandler_interstitialReady(JNIEnv* env, jclass, jint id,
                                                                                  jstring placement) {
    ads().NAS_InterstitialReady(id, engine::jni::toStdString(env, placement));
}

// Cloud data is read and not used; it may come on any thread and touches no game state.
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(JNIEnv* env, jclass, jint,
                                                                                        jstring data) {
    engine::jni::toStdString(env, data);
}

}  // extern "C"
