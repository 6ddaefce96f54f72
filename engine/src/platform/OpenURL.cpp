/*
 * Opens a URL through the static `openURL` method of a Java class, which `setURLOpenerClass` has
 * to name first; until then a request is only logged.
 */
#include "engine/platform/OpenURL.h"

#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace engine {
namespace {
std::string& openerClass() {
    static std::string classPath;
    return classPath;
}
}  // namespace

void setURLOpenerClass(std::string classPath) { openerClass() = std::move(classPath); }

void openURL(const std::string& url) {
    if (openerClass().empty()) {
        log("openURL: no host activity named, nothing opens");
        return;
    }
    jni::callStaticVoid(openerClass().c_str(), "openURL", "(Ljava/lang/String;)V", url);
}

}  // namespace engine
