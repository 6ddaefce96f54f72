#pragma once
// Host bridge: The store's rating page.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class RateX {
public:
    static void rateApp(const std::string& text);
    static void autoRateApp(const std::string& text);
};
