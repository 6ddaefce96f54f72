/*
 * Passes the URL to the Java host activity's static openURL method.
 */
#include "engine/OpenURL.h"

#include "engine/Jni.h"

namespace engine {

void openURL(const std::string& url) {
    jni::callStaticVoid(kHostActivityClass, "openURL", "(Ljava/lang/String;)V", url);
}

}  // namespace engine
