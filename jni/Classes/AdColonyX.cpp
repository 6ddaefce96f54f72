/*
 * Hands AdColony calls to static Java methods, one string each. Only the application id crosses at
 * set-up; the zone goes with each video.
 */
#include "AdColonyX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void AdColonyX::initialize(const std::string& applicationId, const std::string&) {
    callStaticVoid(kAdsHandler, "adcolonyInitialize", "(Ljava/lang/String;)V", applicationId);
}
void AdColonyX::playVideoAd(const std::string& zoneId) {
    callStaticVoid(kAdsHandler, "adcolonyPlayVideo", "(Ljava/lang/String;)V", zoneId);
}
