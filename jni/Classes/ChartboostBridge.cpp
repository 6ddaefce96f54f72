/*
 * Forwards each request as one static call on the host class named by kClassPath. The instance
 * holds no state, so nothing here remembers whether an id was set or a session started.
 */
#include "ChartboostBridge.h"

#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;

ChartboostBridge* ChartboostBridge::sharedChartboost() {
    static ChartboostBridge* instance = new ChartboostBridge();
    return instance;
}

void ChartboostBridge::setAppId(const std::string& appId) {
    // The descriptor has to match the host method exactly, one Java string in and void out: a
    // mismatch still compiles here and shows only when the lookup runs.
    callStaticVoid(kClassPath, "setAppId", "(Ljava/lang/String;)V", appId);
}
void ChartboostBridge::setAppSignature(const std::string& signature) {
    callStaticVoid(kClassPath, "setAppSignature", "(Ljava/lang/String;)V", signature);
}
void ChartboostBridge::startSession() { callStaticVoid(kClassPath, "startSession", "()V"); }
void ChartboostBridge::cacheInterstitial(const std::string& location) {
    callStaticVoid(kClassPath, "cacheInterstitial", "(Ljava/lang/String;)V", location);
}
void ChartboostBridge::showInterstitial(const std::string& location) {
    callStaticVoid(kClassPath, "showInterstitial", "(Ljava/lang/String;)V", location);
}
void ChartboostBridge::cacheMoreApps() { callStaticVoid(kClassPath, "cacheMoreApps", "()V"); }
void ChartboostBridge::showMoreApps() { callStaticVoid(kClassPath, "showMoreApps", "()V"); }
