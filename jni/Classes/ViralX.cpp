/*
 * Forwards both calls to static void methods of the host's ads handler, so no result comes back.
 */
#include "ViralX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void ViralX::viralShare(const std::string& first, const std::string& second, const std::string& third) {
    // Three strings in, void out: the signature must change together with the arguments.
    callStaticVoid(kAdsHandler, "viralShare", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", first,
                   second, third);
}
void ViralX::viralNewsletter() { callStaticVoid(kAdsHandler, "viralNewsletter", "()V"); }
