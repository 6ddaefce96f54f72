#pragma once
// Host bridge: RevMob interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class RevMobX {
public:
    static void RM_initInterstial();
    static void RM_presentInterstial();
    static void RM_appOfTheDay();
};
