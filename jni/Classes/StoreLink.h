#pragma once
// The links from the maker's server that the game may open: pages of the
// store, as "market://" links or as "https://" links to the store's web host
// (a build setting). Anything else a server sends (another web site, another
// scheme) stays closed, so a child's tap on a promoted game never lands
// outside the store.

#include <string_view>

class StoreLink {
public:
    // True for "market://…" and for "https://HOST", "https://HOST/…",
    // "https://HOST?…" or "https://HOST#…" with HOST the store's web host
    // (schemes and host in any case); false for every other text, and for a
    // link holding a control character.
    static bool isStoreLink(std::string_view url);
    static bool isStoreLink(std::string_view url, std::string_view storeWebHost);

    // isStoreLink, with a log line when the answer is no, so a refused tap
    // leaves a trace though it does nothing.
    [[nodiscard]] static bool mayOpen(std::string_view url);
};
