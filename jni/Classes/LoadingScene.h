#pragma once
// A splash with a spinning loading circle that stands between the game and
// the scene it goes to next while the game-implementation request starts. It
// leaves after a fixed wait, or as soon as the cross-promotion answer arrives,
// and only once; it may put the play-game page in front of the next scene.
// The back key does nothing here.

#include <string>

#include "BaseScene.h"
#include "engine/core/Ref.h"

class LoadingScene : public BaseScene {
public:
    static constexpr float kWaitSeconds = 3.0f;
    static constexpr float kCircleScale = 0.45f;
    static constexpr float kCircleTurnSeconds = 1.0f;

    static LoadingScene* create(BaseScene* nextScene);
    static LoadingScene* create() { return create(nullptr); }
    // One without a next scene, in a scene ready to run.
    static engine::Scene* scene();
    ~LoadingScene() override;

    bool init() override;
    void setContents();
    void setLoadingSprite();

    void moveWithoutLoadComplete();
    void onSignedInResponse();
    // Leaves for the chosen scene; every call after the first does nothing.
    void moveToNextScene();

    void keyBackClicked() override {}

    // The background the brand and orientation choose (brand 1 is the maker's,
    // every other value the second brand; orientation 2 is landscape, every
    // other value portrait).
    static std::string backgroundPicture(int brand, int orientation);

    BaseScene* getNextScene() const { return nextScene_.get(); }
    bool hasLeft() const { return hasLeft_; }
    engine::Sprite* getLoadingCircle() const { return loadingCircle_; }

    const char* kindName() const override { return "LoadingScene"; }

private:
    explicit LoadingScene(BaseScene* nextScene) : nextScene_(nextScene) {}

    engine::Ptr<BaseScene> nextScene_;
    engine::Sprite* loadingCircle_ = nullptr;  // non-owning: on the background
    bool hasLeft_ = false;
};
