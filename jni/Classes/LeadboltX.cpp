#include "LeadboltX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

LeadboltX* LeadboltX::sharedLeadboltX() {
    static LeadboltX* instance = new LeadboltX();
    return instance;
}

void LeadboltX::startAds(const std::string& sectionId) {
    callStaticVoid(kAdsHandler, "startLeadBoltServices", "(Ljava/lang/String;)V", sectionId);
}
void LeadboltX::hideBannerAds() { callStaticVoid(kAdsHandler, "hideLeadBoltBannerAd", "()V"); }
void LeadboltX::startNotificationAds(const std::string& sectionId) {
    callStaticVoid(kAdsHandler, "startLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}
void LeadboltX::pauseNotificationAds(const std::string& sectionId) {
    callStaticVoid(kAdsHandler, "pauseLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}
// The host offers the matching resume method; pausing without a way back would strand the ads.
void LeadboltX::resumeNotificationAds(const std::string& sectionId) {
    callStaticVoid(kAdsHandler, "resumeLeadBoltPushServices", "(Ljava/lang/String;)V", sectionId);
}
void LeadboltX::startAppWallAds(const std::string& sectionId) {
    callStaticVoid(kAdsHandler, "startLeadBoltAppWallServices", "(Ljava/lang/String;)V", sectionId);
}
