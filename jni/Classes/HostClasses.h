#pragma once
// Class paths of the host's Java classes the game calls.

namespace HostClasses {
constexpr const char* kAdsHandler = "com/tovlasoft/AdNetworks/AdsHandler";
constexpr const char* kGameCenter = "com/android/googleplayservices/GameCenter";
}  // namespace HostClasses
