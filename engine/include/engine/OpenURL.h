#pragma once
// Opening an address outside the app (a web page, a store link) through the
// host activity, which owns the platform's browser and store.

#include <string>

namespace engine {

// The host activity class that answers openURL(String).
constexpr const char* kHostActivityClass = "com/velloria/game/VelloriaActivity";

// Hands the address to the host activity's static openURL. Without a host, or
// when the lookup fails, the bridge logs one line and nothing opens.
void openURL(const std::string& url);

}  // namespace engine
