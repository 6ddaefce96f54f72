#pragma once
// The leg spa: the chosen girl's leg beside a tub, six treatment pictures laid
// over it, and a palette of six spa tools. The chosen tool flies in; a finger
// picks it up and rubs the leg, and each qualifying move steps a treatment
// picture's opacity. Once the hair and the dirt are gone, the scrub has been
// put on and washed off and the cream used, the next button shows.

#include <string>
#include <vector>

#include "BaseScene.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Scene;
}
class BaseItem;
class Character;
class PopupLayer;

class LegSpaScene : public BaseScene {
public:
    // Tool modes, one per spa tool.
    static constexpr int kModeNone = 0;
    static constexpr int kModeCream = 31;
    static constexpr int kModeRazor = 32;
    static constexpr int kModeScrub = 33;
    static constexpr int kModeShower = 34;
    static constexpr int kModeSoap = 35;
    static constexpr int kModeSponge = 36;
    // The tool's tag is its touch state.
    static constexpr int kToolHeld = 41;
    static constexpr int kToolResting = 42;
    // The rubbing sounds' throttle ids.
    static constexpr int kSoapSound = 51;
    static constexpr int kSpongeSound = 53;
    static constexpr int kScrubSound = 54;

    // A new scene holding one leg spa layer; null when the set-up fails.
    static engine::Scene* scene();
    static LegSpaScene* create();
    bool init() override;
    const char* kindName() const override { return "LegSpaScene"; }

    // --- set-up steps
    void addCharacter();
    // The height of a part of her leg (or of her tub) designed at a fraction
    // of the background's height: kept beside her on a stretched background.
    float onGirl(float designFraction) const;
    void addLayers();
    void addDust();
    // A treatment picture on the leg; transparent unless `visible`.
    engine::Sprite* addLegItems(const std::string& picture, int zOrder, bool visible);
    void addTub();
    void addGrid();

    // --- tools
    // The palette's choice: the tool's voice-over, mode and fly-in. Every
    // choice also clears the water and cream and silences the looping sounds.
    void gridItemSelectedCallBack(BaseItem* item);
    // Replaces the tool; anchor and target are fractions of the tool and of the background.
    void setSelectedTool(const std::string& picture, engine::Vec2 anchorPoint, engine::Vec2 target);
    void hideWaterAndCream();

    void nextBtnPressed() override;
    void prevBtnPressed() override;

    // --- treatment
    // The tool belongs to the finger that picked it up: the other fingers
    // neither move it nor let it go.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void touchesCancelled(const engine::TouchSet& touches) override;
    // A screen that leaves lets go of the tool: no jet or loop outlives it.
    void onExit() override;

    // Whether a tool with this bounding box (background space) rubs the leg:
    // the middle of the box lies on the shape of the first hit layer, the whole leg.
    bool isTouchingLayers(const engine::Rect& box) const;
    // One opacity step; near the end the picture snaps fully on or off with a sparkle.
    void increaseOpticity(engine::Sprite* picture);
    void decreaseOpticity(engine::Sprite* picture);
    // Shows the next button once the treatment is complete.
    void checkAllDone();
    void showNextScene();
    // A short burst of coloured stars with the shimmer sound.
    void runParticles(engine::Node* parent, engine::Vec2 point);
    // Marks a rubbing sound busy for 0.5 s.
    void isSoundPlayingCallBack(int soundId);
    void enablePlayingSoundCallBack(int soundId);
    void removeHair(engine::Node* hair);

    // --- state, for the screen's own checks and for inspection
    int getMode() const { return mode_; }
    engine::Sprite* getTool() const { return tool_; }
    engine::Sprite* getGirl() const { return girl_; }
    const std::vector<engine::Ptr<engine::Sprite>>& getHitLayers() const { return hitLayers_; }
    engine::Sprite* getHairLeg() const { return hairLeg_; }
    engine::Sprite* getDirtLeg() const { return dirtLeg_; }
    engine::Sprite* getSoapLeg() const { return soapLeg_; }
    engine::Sprite* getScrubLeg() const { return scrubLeg_; }
    engine::Sprite* getDropLeg() const { return dropLeg_; }
    engine::Sprite* getCreamLeg() const { return creamLeg_; }
    bool isCreamed() const { return creamed_; }
    bool isScrubbed() const { return scrubbed_; }
    engine::ParticleSystem* getShowerParticles() const { return showerParticles_.get(); }
    engine::ParticleSystem* getCreamParticles() const { return creamParticles_.get(); }
    bool isSoundBusy(int soundId) const;
    PopupLayer* getPalette() const { return palette_; }

private:
    friend class BaseScene;
    LegSpaScene() = default;

    // A touch's location in the background's space.
    engine::Vec2 backgroundPoint(const engine::Touch* touch) const;
    // The touch of the set that holds the tool; null when none does.
    const engine::Touch* holdingTouch(const engine::TouchSet& touches) const;
    // What a cancel does: the tool rests, its jet goes, every loop stops.
    void letGoOfTool();
    bool* soundBusyFlag(int soundId);
    // The jet under the shower or the cream while it is held.
    engine::ParticleSystem* attachJet(const std::string& plist);
    void dropJet(engine::Ptr<engine::ParticleSystem>& jet);
    void applyEffect(engine::Vec2 touchPoint);
    void dropHair(engine::Vec2 touchPoint);
    // Starts a rubbing sound unless it played within the last 0.5 s.
    void playThrottled(int soundId);

    int mode_ = kModeNone;
    // Non-owning: children of the background; forgotten when removed.
    engine::Sprite* tool_ = nullptr;
    int toolTouchId_ = -1;            // the touch that holds the tool, while it is held
    Character* character_ = nullptr;  // non-owning: a catalogue item
    engine::Sprite* girl_ = nullptr;
    std::vector<engine::Ptr<engine::Sprite>> hitLayers_;
    engine::Sprite* hairLeg_ = nullptr;
    engine::Sprite* dirtLeg_ = nullptr;
    engine::Sprite* soapLeg_ = nullptr;
    engine::Sprite* scrubLeg_ = nullptr;
    engine::Sprite* dropLeg_ = nullptr;
    engine::Sprite* creamLeg_ = nullptr;
    bool creamed_ = false;
    bool scrubbed_ = false;
    engine::Ptr<engine::ParticleSystem> showerParticles_;
    engine::Ptr<engine::ParticleSystem> creamParticles_;
    bool soapSoundBusy_ = false;
    bool spongeSoundBusy_ = false;
    bool scrubSoundBusy_ = false;
    PopupLayer* palette_ = nullptr;  // non-owning: a child of the layer
};
