#include "FlurryX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void FlurryX::startSession(const std::string& key) {
    callStaticVoid(kAdsHandler, "flurryStartSession", "(Ljava/lang/String;)V", key);
}
void FlurryX::logEvent(const std::string& eventName) {
    callStaticVoid(kAdsHandler, "flurryLogEvent", "(Ljava/lang/String;)V", eventName);
}
void FlurryX::initializeAds() { callStaticVoid(kAdsHandler, "flurryAdsInitializeAds", "()V"); }
void FlurryX::fetchAdsForSpace(const std::string& adSpaceName) {
    callStaticVoid(kAdsHandler, "flurryAdsFetchAdsForSpace", "(Ljava/lang/String;)V", adSpaceName);
}
void FlurryX::displayAdsForSpace(const std::string& adSpaceName) {
    callStaticVoid(kAdsHandler, "flurryAdsDisplayAdsForSpace", "(Ljava/lang/String;)V", adSpaceName);
}
void FlurryX::removeAdsForSapce(const std::string& adSpaceName) {
    callStaticVoid(kAdsHandler, "flurryAdsForSpaceJNI", "(Ljava/lang/String;)V", adSpaceName);
}
