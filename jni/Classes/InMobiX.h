#pragma once
// Host bridge: InMobi banners and interstitials. Slots cross as 64-bit Java longs.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class InMobiX {
public:
    static void IM_initInterstitial(const std::string& applicationId, long slot);
    static void IM_showInterstitial();
    static void IM_refreshInterstitial();
    static void IM_initBanenr(const std::string& applicationId, long slot);
};
