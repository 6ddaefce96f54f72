#pragma once
// Host bridge: Posting a story with the latest picture.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class FacebookX {
public:
    static void FB_postWithLatestImage(const std::string& message);
};
