/*
 * Hands strings to static methods of the ads handler class: initialisation passes the token alone,
 * while a placement travels with each show call.
 */
#include "PlayHavenX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void PlayHavenX::PH_Initalize(const std::string& token, const std::string&, const std::string&) {
    callStaticVoid(kAdsHandler, "initializePHInterstial", "(Ljava/lang/String;)V", token);
}
void PlayHavenX::PM_ShowInterstial(const std::string& placement) {
    callStaticVoid(kAdsHandler, "showPMInterstial", "(Ljava/lang/String;)V", placement);
}
