#pragma once
// Host bridge: AppNext interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class AppNextX {
public:
    static void AN_initInterstial();
    static void AN_presentInterstial();
};
