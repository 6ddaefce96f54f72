/*
 * Forwards both rating calls to static methods of the host's ads handler class, passing the text
 * as one Java string.
 */
#include "RateX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void RateX::rateApp(const std::string& text) { callStaticVoid(kAdsHandler, "rateApp", "(Ljava/lang/String;)V", text); }
void RateX::autoRateApp(const std::string& text) {
    callStaticVoid(kAdsHandler, "autoRateApp", "(Ljava/lang/String;)V", text);
}
