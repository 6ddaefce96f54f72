#pragma once
// Host bridge: AdColony video ads.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class AdColonyX {
public:
    static void initialize(const std::string& applicationId, const std::string& zoneId);
    static void playVideoAd(const std::string& zoneId);
};
