#pragma once
// Opening an address outside the app (a web page, a store link) through the
// host activity, which owns the platform's browser and store.

#include <string>

namespace engine {

// The host activity class whose static openURL(String) opens addresses, as a
// JNI class path; the app names it at launch.
void setURLOpenerClass(std::string classPath);

// Hands the address to the host activity's static openURL. With no activity
// named, without a host, or when the lookup fails, one line is logged and
// nothing opens.
void openURL(const std::string& url);

}  // namespace engine
