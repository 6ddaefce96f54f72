#pragma once
// Host bridge: Vungle video ads.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class VungleX {
public:
    static void initialize(const std::string& applicationId);
    static void stop();
    static void playVideoAd();
    static void playIncentivizedVungleAd();
};
