#pragma once
// Host bridge: StartApp interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class StartAppX {
public:
    static void SA_initInterstial();
    static void SA_presentInterstial();
};
