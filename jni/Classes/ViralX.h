#pragma once
// Host bridge: Sharing and the newsletter.
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class ViralX {
public:
    static void viralShare(const std::string& first, const std::string& second, const std::string& third);
    static void viralNewsletter();
};
