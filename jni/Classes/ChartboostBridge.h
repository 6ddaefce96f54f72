#pragma once
// Host bridge: Chartboost interstitials and its more-apps page, through the
// host's own Chartboost bridge class (static methods, text arguments).
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class ChartboostBridge {
public:
    static constexpr const char* kClassPath = "com/tovlasoft/AdNetworks/ChartboostBridge";

    // One empty instance; the ad service reaches every operation through it.
    static ChartboostBridge* sharedChartboost();

    void setAppId(const std::string& appId);
    void setAppSignature(const std::string& signature);
    void startSession();
    void cacheInterstitial(const std::string& location);
    void showInterstitial(const std::string& location);
    void cacheMoreApps();
    void showMoreApps();

private:
    ChartboostBridge() = default;
};
