/*
 * Each method forwards to a static method of the ads handler class that takes no arguments and
 * returns nothing.
 */
#include "MobileCoreX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void MobileCoreX::MC_showStickeez() { callStaticVoid(kAdsHandler, "showMobileCoreStickeez", "()V"); }
void MobileCoreX::MC_presentInterstial() { callStaticVoid(kAdsHandler, "showMobileCoreInterstitial", "()V"); }
