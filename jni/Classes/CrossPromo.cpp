#include "CrossPromo.h"

namespace {
// The texts are copied, so an entry never depends on the document it was read from.
std::string copyOf(const char* text) { return text ? text : ""; }
}  // namespace

CrossPromo* CrossPromo::create() { return engine::pooled(new CrossPromo()); }

CrossPromo* CrossPromo::create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                               const char* marketUrl, const char* gameImplementationKey, const char* packageName) {
    CrossPromo* entry = create();
    entry->setPriority(priority);
    entry->setName(copyOf(name));
    entry->setImageUrl(copyOf(imageUrl));
    entry->setLocalImagePath(copyOf(localImagePath));
    entry->setMarketUrl(copyOf(marketUrl));
    entry->setGameImplementationKey(copyOf(gameImplementationKey));
    entry->setPackageName(copyOf(packageName));
    return entry;
}
