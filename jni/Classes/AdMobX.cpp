/*
 * Forwards banner and interstitial calls to static methods of the Java ads class. Names and
 * signatures must match the Java side letter for letter, odd spellings included, or the lookup
 * fails.
 */
#include "AdMobX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void AdMobX::AM_initInterstial(const std::string& adUnitId) {
    callStaticVoid(kAdsHandler, "adMobInitializeInterstaial", "(Ljava/lang/String;)V", adUnitId);
}
void AdMobX::AM_presentInterstial() { callStaticVoid(kAdsHandler, "adMobPresentInterstaial", "()V"); }
void AdMobX::AM_initBanner(const std::string& adUnitId, int) {
    callStaticVoid(kAdsHandler, "adMobInitializeBanner", "(Ljava/lang/String;)V", adUnitId);
}
void AdMobX::AM_hideBanner() { callStaticVoid(kAdsHandler, "adMobHideBanner", "()V"); }
