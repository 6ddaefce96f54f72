#pragma once
// A full-screen cross-promotion page shown in front of the game proper: the
// game's icon and title with a large play button, and below them a strip of
// the maker's other games not installed, each with its name. The play button
// goes on to the scene the page was put in front of; a tap on another game's
// icon opens its store page. The back key does nothing here.

#include <string>
#include <vector>

#include "BaseScene.h"
#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ScrollView.h"

class PlayGameScene : public BaseScene {
public:
    static constexpr const char* kScreenName = "CrossPromoX Scene";
    static constexpr const char* kTitle = "Velloria";
    static constexpr const char* kTitleFont = "Images/CrossPromoX/Vani.ttf";
    static constexpr const char* kNameFont = "Arial";
    // The strip is at least this many icon places wide.
    static constexpr int kMinIconPlaces = 5;
    static constexpr float kIconPlace = 1.4f;  // of an icon's width

    static PlayGameScene* create(BaseScene* nextScene, const CrossPromoList& entries);
    // The page in a scene ready to run.
    static engine::Scene* scene(BaseScene* nextScene, const CrossPromoList& entries);

    bool init() override;
    void setContents();
    void setPlayGame();
    void setIconScroll();

    // The tapped button's tag is its entry's index in the list.
    void gameItemCallBack(engine::MenuItem* sender);
    void moveToNextScene();

    void keyBackClicked() override {}

    // The background the brand and orientation choose (brand 1 is the maker's,
    // every other value the second brand; orientation 2 is landscape, every
    // other value portrait).
    static std::string backgroundPicture(int brand, int orientation);

    BaseScene* getNextScene() const { return nextScene_.get(); }
    const CrossPromoList& getEntries() const { return entries_; }
    const std::vector<engine::Ptr<engine::MenuItemImage>>& getIconButtons() const { return iconButtons_; }
    // Null when no listed game is missing from the device.
    engine::ScrollView* getIconScroll() const { return iconScroll_; }
    engine::MenuItemImage* getPlayButton() const { return playButton_; }

    const char* kindName() const override { return "PlayGameScene"; }

private:
    PlayGameScene(BaseScene* nextScene, const CrossPromoList& entries);

    engine::Ptr<BaseScene> nextScene_;
    CrossPromoList entries_;
    std::vector<engine::Ptr<engine::MenuItemImage>> iconButtons_;
    engine::ScrollView* iconScroll_ = nullptr;     // non-owning: in the strip panel
    engine::MenuItemImage* playButton_ = nullptr;  // non-owning: in the title panel
    bool hasLeft_ = false;
};
