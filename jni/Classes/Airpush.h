#pragma once
// Host bridge: Airpush smart and all ads.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class Airpush {
public:
    static void startAirpushSmartAds();
    static void startAirpushAllAds();
};
