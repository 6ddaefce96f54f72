#pragma once
// The game's own ad banner: a black strip across the window, a tenth of its
// height, with a burst of stars at its left end and the icons of up to four of
// the maker's games that are not installed; a tap opens the game's store page.
// When none of the listed games is missing, one publisher picture fills the
// strip and opens the store's list of the publisher's games.
//
// Built complete by create() and never changed; the cross-promo controller
// slides it in and the scene it is added to owns it.

#include <cstddef>
#include <string>
#include <vector>

#include "TovlaServiceDelegate.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemImage.h"

class HouseIconsBannerLayer : public engine::LayerColor {
public:
    static constexpr size_t kMaxIcons = 4;
    static constexpr float kHeightOfWindow = 0.1f;
    static constexpr float kFirstIconX = 0.1f;  // of the width
    static constexpr float kIconStep = 0.22f;   // of the width
    static constexpr float kIconY = 0.1f;       // of the height
    static constexpr int kMenuZOrder = 2;

    static HouseIconsBannerLayer* create(const CrossPromoList& entries);

    void setContent();
    void addstars();
    void addGameItems();

    // The tapped item's tag is its entry's index in the list.
    void gameItemCallBack(engine::MenuItem* sender);
    void publisherURLCallBack();

    // The publisher picture and name the build's brand and orientation choose
    // (brand 2 is the second brand, every other value the maker's; orientation
    // 1 is portrait, every other value landscape).
    static std::string publisherPicture(int brand, int orientation);
    static std::string publisherName(int brand);

    const CrossPromoList& getEntries() const { return entries_; }
    const std::vector<engine::Ptr<engine::MenuItemImage>>& getItems() const { return items_; }

    const char* kindName() const override { return "HouseIconsBannerLayer"; }

private:
    explicit HouseIconsBannerLayer(const CrossPromoList& entries);

    engine::Size windowSize_;
    CrossPromoList entries_;
    std::vector<engine::Ptr<engine::MenuItemImage>> items_;
};
