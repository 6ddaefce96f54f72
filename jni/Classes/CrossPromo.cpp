#include "CrossPromo.h"

CrossPromo* CrossPromo::create() {
    auto* entry = new CrossPromo();
    entry->init();
    return engine::pooled(entry);
}

CrossPromo* CrossPromo::create(int priority, const std::string& name, const std::string& imageUrl,
                               const std::string& localImagePath, const std::string& marketUrl,
                               const std::string& gameImplementationKey, const std::string& packageName) {
    auto* entry = create();
    entry->priority_ = priority;
    entry->name_ = name;
    entry->imageUrl_ = imageUrl;
    entry->localImagePath_ = localImagePath;
    entry->marketUrl_ = marketUrl;
    entry->gameImplementationKey_ = gameImplementationKey;
    entry->packageName_ = packageName;
    return entry;
}
