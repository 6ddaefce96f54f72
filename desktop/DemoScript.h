#pragma once
// The headless demo: a script that visits every screen of the game and saves
// a screenshot of each into <data>/demo/.

#include <string>

namespace desktop {

std::string demoScript(const std::string& dataDir);

}  // namespace desktop
