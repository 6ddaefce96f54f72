/*
 * Forwards both calls to static methods of the host's ads handler class, which take and return
 * nothing.
 */
#include "StartAppX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void StartAppX::SA_initInterstial() { callStaticVoid(kAdsHandler, "initStartAppInterstitial", "()V"); }
void StartAppX::SA_presentInterstial() { callStaticVoid(kAdsHandler, "showStartAppInterstitial", "()V"); }
