#pragma once
// Host bridge: PlayHaven interstitials.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class PlayHavenX {
public:
    static void PH_Initalize(const std::string& token, const std::string& secret, const std::string& placement);
    static void PM_ShowInterstial(const std::string& placement);
};
