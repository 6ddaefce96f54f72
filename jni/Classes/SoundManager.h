#pragma once
// Every music track and sound effect of the game, each with its file and
// loop flag. Keeps the ids of the sounds that must be cut off exactly.

#include <string>

#include "engine/core/Ref.h"

class SoundManager : public engine::Ref {
public:
    static SoundManager* sharedSoundManager();

    void playBackgroundMusic();
    // The audio device opened and the menu's music read ahead of the menu.
    void preloadBackgroundMusic();
    void playEndSceneMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    unsigned playButtonClick();
    unsigned playSpring();
    unsigned playShimmerSound();
    unsigned playCamera();
    unsigned playItemDrop();
    unsigned playCream();
    unsigned playShower();
    unsigned playSoap();
    unsigned playRazor();
    unsigned playSpong();
    unsigned playScrub();
    // One voice line at a time: each of these cuts off the one before.
    unsigned playSelect();
    unsigned playWelcome();
    unsigned playVoiceOver(const std::string& file);
    // A guidance line: waits until the voice line playing now has ended, then
    // plays as a voice line (its id in voiceEffectId), so that the next voice
    // line cuts it off. A voice line started while it waits drops it, and so
    // does a newer guidance line, which waits in its place. The id when it
    // plays at once, 0 while it waits.
    unsigned playGuidance(const std::string& file);

    void stopCream();
    void stopShower();
    void stopRazor();

    unsigned showerEffectId = 0;
    unsigned razorEffectId = 0;
    unsigned creamEffectId = 0;
    unsigned voiceEffectId = 0;

private:
    SoundManager() = default;
    unsigned playVoice(const std::string& file);
    // Checked once a frame while a guidance line waits.
    void playWaitingGuidance();
    void dropWaitingGuidance();

    std::string waitingGuidance_;
};
