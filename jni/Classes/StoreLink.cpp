#include "StoreLink.h"

#include <string>

#include "BuildSettings.h"
#include "engine/core/Log.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A browser drops or reads past a line break or a tab in ways a plain check cannot follow.
bool holdsControlCharacter(std::string_view url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

bool StoreLink::isStoreLink(std::string_view url) { return isStoreLink(url, BuildSettings::kStoreWebHost); }

bool StoreLink::isStoreLink(std::string_view url, std::string_view storeWebHost) {
    if (url.empty() || holdsControlCharacter(url)) return false;
    if (startsWithIgnoringCase(url, "market://")) return true;
    constexpr std::string_view kHttps = "https://";
    if (storeWebHost.empty() || !startsWithIgnoringCase(url, kHttps)) return false;
    // The authority ends at the path, the query or the fragment. A user part
    // ("host@elsewhere"), a port or a backslash leaves it unequal to the host.
    std::string_view rest = url.substr(kHttps.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return equalsIgnoringCase(authority, storeWebHost);
}

bool StoreLink::mayOpen(std::string_view url) {
    if (isStoreLink(url)) return true;
    engine::log("SDK::Link not opened: it does not lead into the store: %s", std::string(url).c_str());
    return false;
}
