#pragma once
// A menu item whose looks are pictures loaded by file name: a normal and a
// selected picture, each shown by a sprite of its own. A picture that cannot
// be loaded leaves that look empty (the item then has no size and takes no
// taps), as a missing file is logged by the sprite.

#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr);

    // Swap a look for a sprite of another picture.
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);

protected:
    explicit MenuItemImage(Callback callback) : MenuItemSprite(std::move(callback)) {}
};

}  // namespace engine
