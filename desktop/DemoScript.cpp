#include "DemoScript.h"

namespace desktop {

std::string demoScript(const std::string& dataDir) {
    const std::string dir = dataDir + "/demo/";
    return "wait 3\n"
           "screenshot \"" + dir + "01-main-menu.png\"\n";
}

}  // namespace desktop
