/*
 * Builds the entries: the longer create starts from the empty one and then fills in its fields, so
 * both take the same path through init and the pool.
 */
#include "CrossPromo.h"

namespace {
// Building a std::string from a null pointer is undefined, so null is turned into empty text
// first.
std::string copyOf(const char* text) { return text ? text : ""; }
}  // namespace

CrossPromo* CrossPromo::create() {
    auto* entry = new CrossPromo();
    entry->init();
    return engine::pooled(entry);
}

CrossPromo* CrossPromo::create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                               const char* marketUrl, const char* gameImplementationKey, const char* packageName) {
    CrossPromo* entry = create();
    entry->priority_ = priority;
    entry->name_ = copyOf(name);
    entry->imageUrl_ = copyOf(imageUrl);
    entry->localImagePath_ = copyOf(localImagePath);
    entry->marketUrl_ = copyOf(marketUrl);
    entry->gameImplementationKey_ = copyOf(gameImplementationKey);
    entry->packageName_ = copyOf(packageName);
    return entry;
}
