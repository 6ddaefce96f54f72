/*
 * Forwards each call to a static void method of the host's ads handler and holds no state.
 */
#include "VungleX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void VungleX::initialize(const std::string& applicationId) {
    // Host method names differ from the ones here, so renaming must keep these strings matched to
    // the host.
    callStaticVoid(kAdsHandler, "initializeVungle", "(Ljava/lang/String;)V", applicationId);
}
void VungleX::stop() { callStaticVoid(kAdsHandler, "stopVungleAd", "()V"); }
void VungleX::playVideoAd() { callStaticVoid(kAdsHandler, "playVungleAd", "()V"); }
void VungleX::playIncentivizedVungleAd() { callStaticVoid(kAdsHandler, "playIncentivizedVungleAd", "()V"); }
