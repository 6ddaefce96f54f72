#include "InMobiX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void InMobiX::IM_initInterstitial(const std::string& applicationId, long slot) {
    callStaticVoid(kAdsHandler, "IM_InitInterstitial", "(Ljava/lang/String;J)V", applicationId,
                   static_cast<long long>(slot));
}
void InMobiX::IM_showInterstitial() { callStaticVoid(kAdsHandler, "IM_ShowInterstitial", "()V"); }
void InMobiX::IM_refreshInterstitial() { callStaticVoid(kAdsHandler, "IM_RefreshInterstitial", "()V"); }
void InMobiX::IM_initBanenr(const std::string& applicationId, long slot) {
    callStaticVoid(kAdsHandler, "IM_InitBanner", "(Ljava/lang/String;J)V", applicationId, static_cast<long long>(slot));
}
