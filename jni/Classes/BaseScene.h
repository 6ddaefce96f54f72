#pragma once
// The frame every game screen derives from: a centred background whose size
// is the screen's coordinate frame, the common buttons (camera, a menu button
// that unfolds home, sound and replay, and a share button when the player
// record offers it), optional next and back buttons, the device back-key rule,
// a clamp that keeps a dragged picture in the play area, and the invitation
// to play the daily bonus that slides up when a locked item is tapped.
//
// A screen derives, overrides init() (calling BaseScene::init() first) and
// builds itself there with the operations below.

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class PlayBonusMessage;

class BaseScene : public engine::Layer {
public:
    // Duration of every screen change through white.
    static constexpr float kSceneFadeSeconds = 0.5f;

    // Replaces the running scene through a fade through white; none does nothing.
    static void replaceSceneWithFade(engine::Scene* scene);

    // Initialises the layer, takes the game manager's house-banner switch and
    // enables the device keys.
    virtual bool init();

    // The centred background picture at z-order 0; the part of the window it
    // covers becomes backgroundSize (on a frame narrower than 3:4 its middle
    // part is scaled up over the whole window).
    void setBackground(const std::string& name);
    // A picture drawn for the design's 768 by 1024 shape, made to cover a
    // window narrower than 3:4; on other windows it stays as it is.
    static void coverWindow(engine::Sprite& picture, engine::Size win);
    // Particles drawn for the design's scale, shown at the content's scale
    // over the whole background: their centre in its middle, their source
    // area its size. Added to the background.
    void spreadOverBackground(engine::ParticleSystem* particles, int zOrder);
    // The height for a part designed at `designY` that must touch a part
    // designed at `anchorDesignY` and laid out at `anchorY`: moved as far as
    // that part, so it keeps touching on a stretched background. Where the
    // background is not stretched the two heights agree and it is `designY`.
    static float besidePart(float anchorY, float anchorDesignY, float designY) {
        return designY + (anchorY - anchorDesignY);
    }
    void addBaseButtons();
    void setNavButtons(bool showNext);
    // Clamps the point into the play area and moves the sprite there.
    void moveInBound(engine::Node* sprite, engine::Vec2 point);

    void showPlayDailyBonusMessage();
    void addPlayDailyBonusPopup();
    void hidePlayDailyBonusMessage();

    // End-of-motion call-backs of the menu button.
    void enableMenu();
    void hideHomeButton();
    void hideSoundButton();
    void hideRefreshButton();

    virtual void nextBtnPressed();
    virtual void prevBtnPressed();
    virtual void onMenuButtonClicked();
    virtual void onHomeButtonClicked();
    virtual void onRefreshButtonClicked();
    // The photo is of the screen as shown at the tap, kept then, and saved
    // when the flash has faded, on this screen or the one that came next. A
    // tap while a flash runs does nothing.
    virtual void onCameraButtonClicked();
    virtual void onSoundButtonClicked();
    virtual void onFBButtonClicked();
    static void onPhotoTaken();

    // With a back button (shown or not) the key does what it does; without
    // one it pauses the music and ends the director.
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    const char* kindName() const override { return "BaseScene"; }

    bool isBonusMessageShown = false;
    PlayBonusMessage* bonusMessage = nullptr;  // non-owning: a child of this layer
    engine::Size backgroundSize;
    // The background picture's own size in points: backgroundSize, unless the
    // picture was stretched to cover a window narrower than 3:4. Parts that
    // must touch each other (a girl and her tub, her legs and her body) keep
    // their design distances in it.
    engine::Size designSize;
    // Non-owning: all of these are children in this layer's tree.
    engine::Menu* navMenu = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* backButton = nullptr;
    engine::Sprite* background = nullptr;
    engine::Menu* baseMenu = nullptr;
    bool isMenuOpen = false;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* cameraButton = nullptr;
    engine::MenuItemImage* replayButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    // Held: without the player record's offer it is made but never added.
    engine::Ptr<engine::MenuItemImage> shareButton;

protected:
    BaseScene() = default;
    // The usual create() of a screen: a new layer whose init() succeeded,
    // autoreleased; none when init() fails.
    template <class T>
    static T* createScreen() {
        T* layer = new T();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        return engine::pooled(layer);
    }
    // A new scene holding the layer; none when there is no layer.
    static engine::Scene* sceneWith(engine::Node* layer);

    // An image menu item with the same picture for its normal and pressed looks.
    static engine::MenuItemImage* imageButton(const std::string& file, engine::MenuItem::Callback callback);
};
