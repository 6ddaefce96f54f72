/*
 * Starts either kind of Airpush ad through a static Java method that takes and returns nothing.
 */
#include "Airpush.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void Airpush::startAirpushSmartAds() { callStaticVoid(kAdsHandler, "startAirPushSmartAds", "()V"); }
void Airpush::startAirpushAllAds() { callStaticVoid(kAdsHandler, "startAirPushAllAds", "()V"); }
