#pragma once
// The headless demo: a script that visits every screen of the game and saves
// a screenshot and a dump of each into <data>/demo/; without `screenshots`
// the dumps alone.

#include <string>

namespace desktop {

std::string demoScript(const std::string& dataDir, bool screenshots = true);

}  // namespace desktop
