/*
 * Hands the message to the static host method postFBStory, which takes one string and returns
 * nothing.
 */
#include "FacebookX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void FacebookX::FB_postWithLatestImage(const std::string& message) {
    callStaticVoid(kAdsHandler, "postFBStory", "(Ljava/lang/String;)V", message);
}
