/*
 * Hands a local reminder over to a static method of the Android host.
 */
#include "TovlaNotificationsX.h"

#include "HostClasses.h"
#include "engine/platform/Jni.h"

using engine::jni::callStaticVoid;
using HostClasses::kAdsHandler;

void TovlaNotificationsX::NN_setupLocalNotifications(const std::string& title, const std::string& message,
                                                     int delaySeconds) {
    // The signature has to match the arguments: two strings, then one int.
    callStaticVoid(kAdsHandler, "NN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V", title,
                   message, delaySeconds);
}
