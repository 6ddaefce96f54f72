/*
 * Builds a two-look menu item from image files; with no disabled look set, a disabled item shows
 * the normal one.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    auto* item = pooled(new MenuItemImage(std::move(callback)));
    item->setNormalImageFile(normalFile);
    item->setSelectedImageFile(selectedFile);
    return item;
}

// Replaces the earlier sprite and resizes the item to the new one.
void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(Sprite::create(file)); }

void MenuItemImage::setSelectedImageFile(const std::string& file) { setSelectedImage(Sprite::create(file)); }

}  // namespace engine
