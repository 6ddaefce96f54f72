#pragma once
// The end of the play loop: a white flash, the end music, the girl in her
// finished look on a chair, a photo frame, particles and an end voice-over
// every 8 seconds. The frame's button row carries the share button here; the
// next-girl button starts again at the character selection. Shortly after
// the start the "game_end" interstitial is asked for.
//
// Leaving hands the music back to the regular background track.

#include "DressingScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class EndScene : public DressingScene {
public:
    static constexpr float kVoiceOverInterval = 8.0f;
    static constexpr float kAdDelay = 1.5f;

    // A new scene holding one EndScene layer; null when the set-up fails.
    static engine::Scene* scene();
    static EndScene* create();
    ~EndScene() override;
    bool init() override;
    const char* kindName() const override { return "EndScene"; }

    void setContent();
    void addCharacter();
    // The height of a part of the framed picture designed at a fraction of
    // the background's height: kept in the frame on a stretched background.
    float inFrame(float designFraction) const;
    void addFrame();
    // One of the two end voice-overs.
    void playRandomSound();
    // Asks the ad service for the "game_end" interstitial.
    void AdDelayCallback();
    void nextCharaBtnPressed();

    engine::Sprite* getGirl() const { return girl_; }

private:
    friend class BaseScene;
    EndScene() = default;

    Character* character_ = nullptr;  // non-owning: a catalogue item
    engine::Sprite* girl_ = nullptr;  // non-owning: a node of the scene's tree
};
