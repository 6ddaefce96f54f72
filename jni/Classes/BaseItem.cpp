/*
 * Creates plain catalogue items through the shared ItemKind template, fills in their fields, and
 * builds picture paths from the image name.
 */
#include "BaseItem.h"

BaseItem* BaseItem::create() { return ItemKind<BaseItem>::create(); }

BaseItem* BaseItem::create(const std::string& name, const std::string& typeName, const std::string& imageName,
                           bool isLocked, float extraValue, const std::string& extraText, int extraIntA,
                           int extraIntB) {
    return ItemKind<BaseItem>::create(name, typeName, imageName, isLocked, extraValue, extraText, extraIntA, extraIntB);
}

void BaseItem::assign(const std::string& n, const std::string& t, const std::string& i, bool locked, float ev,
                      const std::string& et, int a, int b) {
    name = n;
    typeName = t;
    imageName = i;
    isLocked = locked;
    extraValue = ev;
    extraText = et;
    extraIntA = a;
    extraIntB = b;
}

// With the image name "bow", "grid/%s_grid.png" becomes "grid/bow_grid.png". Only the first %s is
// replaced, and a pattern without one comes back unchanged.
std::string BaseItem::picture(const char* pattern) const {
    std::string out(pattern);
    auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, imageName);
    return out;
}
