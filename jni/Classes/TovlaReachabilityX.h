#pragma once
// Host bridge: the network status.

class TovlaReachabilityX {
public:
    static constexpr int kNetworkPresent = 2;
    // The host's status as it is (2: a connection is present); 0 when the lookup fails.
    static int ReturnNetworkStatus();
};
