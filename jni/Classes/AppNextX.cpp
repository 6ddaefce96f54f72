/*
 * Sets up and shows AppNext interstitials through two static Java methods, neither taking an
 * argument nor returning a result.
 */
#include "AppNextX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void AppNextX::AN_initInterstial() { callStaticVoid(kAdsHandler, "initAppNextInterstitial", "()V"); }
void AppNextX::AN_presentInterstial() { callStaticVoid(kAdsHandler, "showAppNextInterstitial", "()V"); }
