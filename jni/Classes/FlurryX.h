#pragma once
// Host bridge: Flurry sessions, events and ad spaces.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class FlurryX {
public:
    static void startSession(const std::string& key);
    static void logEvent(const std::string& eventName);
    static void initializeAds();
    static void fetchAdsForSpace(const std::string& adSpaceName);
    static void displayAdsForSpace(const std::string& adSpaceName);
    static void removeAdsForSapce(const std::string& adSpaceName);
};
