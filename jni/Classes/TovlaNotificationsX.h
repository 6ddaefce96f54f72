#pragma once
// Host bridge: Local reminder notifications.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class TovlaNotificationsX {
public:
    static void NN_setupLocalNotifications(const std::string& title, const std::string& message, int delaySeconds);
};
