/*
 * Passes the picture's name to the host's ads handler class; the two sizes do not cross over.
 */
#include "ScreenshotX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void ScreenshotX::saveScreenshotToGallery(const std::string& name, int, int) {
    callStaticVoid(kAdsHandler, "saveScreenshotToGallery", "(Ljava/lang/String;)V", name);
}
