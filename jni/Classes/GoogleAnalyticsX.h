#pragma once
// Host bridge: Analytics: the service start, screen names and events.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class GoogleAnalyticsX {
public:
    static void GA_initServices(const std::string& propertyId);
    static void GA_sendScreenMeasurement(const std::string& screenName);
    static void GA_sendEvent(const std::string& category, const std::string& action, const std::string& label);
};
