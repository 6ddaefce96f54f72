/*
 * Asks the host afresh at each call and keeps no copy.
 */
#include "TovlaReachabilityX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

int TovlaReachabilityX::ReturnNetworkStatus() {
    return engine::jni::callStaticInt(HostClasses::kAdsHandler, "NetworkIsPresent", "()I");
}
