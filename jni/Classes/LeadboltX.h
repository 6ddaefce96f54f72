#pragma once
// Host bridge: Leadbolt banners, notification ads and the app wall.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class LeadboltX {
public:
    // One empty instance; the ad service fetches it before each Leadbolt call.
    static LeadboltX* sharedLeadboltX();

    static void startAds(const std::string& sectionId);
    static void hideBannerAds();
    static void startNotificationAds(const std::string& sectionId);
    static void pauseNotificationAds(const std::string& sectionId);
    static void resumeNotificationAds(const std::string& sectionId);
    static void startAppWallAds(const std::string& sectionId);
};
