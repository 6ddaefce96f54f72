#pragma once
// Host bridge: MobileCore stickeez and interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class MobileCoreX {
public:
    static void MC_showStickeez();
    static void MC_presentInterstial();
};
