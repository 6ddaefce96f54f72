#include "HeyZapX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void HeyZapX::HZ_InitInterstitial(const std::string& tag, int id) {
    callStaticVoid(kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V", tag, id);
}
void HeyZapX::HZ_ShowInterstitial(const std::string& tag) {
    callStaticVoid(kAdsHandler, "showHZInterstitial", "(Ljava/lang/String;)V", tag);
}
void HeyZapX::HZ_InitIncentiveAd() { callStaticVoid(kAdsHandler, "initHZIncentivizedAd", "()V"); }
void HeyZapX::HZ_ShowIncentiveAd() { callStaticVoid(kAdsHandler, "showHZIncentivizedAd", "()V"); }
