#pragma once
// Host bridge: Heyzap interstitials and incentivised ads.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class HeyZapX {
public:
    static void HZ_InitInterstitial(const std::string& tag, int id);
    static void HZ_ShowInterstitial(const std::string& tag);
    static void HZ_InitIncentiveAd();
    static void HZ_ShowIncentiveAd();
};
