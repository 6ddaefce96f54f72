/*
 * Forwards each call to a static void method of the host's ads handler class that takes no
 * arguments; nothing comes back.
 */
#include "RevMobX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void RevMobX::RM_initInterstial() { callStaticVoid(kAdsHandler, "initRevMobInterstitial", "()V"); }
void RevMobX::RM_presentInterstial() { callStaticVoid(kAdsHandler, "showRevMobInterstitial", "()V"); }
void RevMobX::RM_appOfTheDay() { callStaticVoid(kAdsHandler, "showAppOfTheDay", "()V"); }
