#include "GoogleAnalyticsX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void GoogleAnalyticsX::GA_initServices(const std::string& propertyId) {
    callStaticVoid(kAdsHandler, "GAStartServices", "(Ljava/lang/String;)V", propertyId);
}
void GoogleAnalyticsX::GA_sendScreenMeasurement(const std::string& screenName) {
    callStaticVoid(kAdsHandler, "GASendScreenMeasure", "(Ljava/lang/String;)V", screenName);
}
void GoogleAnalyticsX::GA_sendEvent(const std::string& category, const std::string& action, const std::string& label) {
    callStaticVoid(kAdsHandler, "GASendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", category,
                   action, label);
}
