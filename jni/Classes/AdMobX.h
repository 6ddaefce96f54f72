#pragma once
// Host bridge: AdMob banners and interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class AdMobX {
public:
    static void AM_initInterstial(const std::string& adUnitId);
    static void AM_presentInterstial();
    static void AM_initBanner(const std::string& adUnitId, int position);
    static void AM_hideBanner();
};
