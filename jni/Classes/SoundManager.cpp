/*
 * Ties each sound call to its file and plays it through the audio engine. Voice lines share one
 * id, voiceEffectId, so a new line can cut off the last, while other effects start without
 * stopping anything. A guidance line that finds a voice still playing is kept in waitingGuidance_,
 * and a scheduler timer checks until that voice has ended.
 */
#include "SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace {
engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
constexpr const char* kBackgroundMusic = "Sounds/background_loop.wav";
// The timer is known by this key together with the manager as its target; scheduling and
// unscheduling must use the same pair.
constexpr const char* kGuidanceTimer = "SoundManager.guidance";
engine::Scheduler& scheduler() { return engine::Director::getInstance()->getScheduler(); }
unsigned effect(const char* file, bool loop = false) { return audio().playEffect(file, loop); }
}  // namespace

SoundManager* SoundManager::sharedSoundManager() {
    // Made on the first call and not deleted here, so the pointer can be kept.
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::playBackgroundMusic() { audio().playBackgroundMusic(kBackgroundMusic, true); }
void SoundManager::preloadBackgroundMusic() { audio().preloadBackgroundMusic(kBackgroundMusic); }
void SoundManager::playEndSceneMusic() { audio().playBackgroundMusic("Sounds/end_scene_bgm.wav", true); }
void SoundManager::pauseBackgroundMusic() { audio().pauseBackgroundMusic(); }
void SoundManager::resumeBackgroundMusic() { audio().resumeBackgroundMusic(); }

unsigned SoundManager::playButtonClick() { return effect("Sounds/click.wav"); }
unsigned SoundManager::playSpring() { return effect("Sounds/spring.wav"); }
unsigned SoundManager::playShimmerSound() { return effect("Sounds/shimmer.wav"); }
unsigned SoundManager::playCamera() { return effect("Sounds/camera.wav"); }
unsigned SoundManager::playItemDrop() { return effect("Sounds/item_drop.wav"); }
// Looped, so it sounds until stopCream, which needs the id kept here. Stop it before starting it
// again, as a second start overwrites the id; the shower works the same way.
unsigned SoundManager::playCream() { return creamEffectId = effect("Sounds/cream.wav", true); }
unsigned SoundManager::playShower() { return showerEffectId = effect("Sounds/shower.wav", true); }
unsigned SoundManager::playSoap() { return effect("Sounds/soap.wav"); }
// Not looped, but its id is kept so that stopRazor can cut it short.
unsigned SoundManager::playRazor() { return razorEffectId = effect("Sounds/razor.wav"); }
unsigned SoundManager::playSpong() { return effect("Sounds/sponge.wav"); }
unsigned SoundManager::playScrub() { return effect("Sounds/scrub.wav"); }

unsigned SoundManager::playVoice(const std::string& file) {
    // A waiting guidance line would otherwise start after this voice line, when its moment has
    // passed.
    dropWaitingGuidance();
    audio().stopEffect(voiceEffectId);
    return voiceEffectId = audio().playEffect(file, false);
}
unsigned SoundManager::playSelect() { return playVoice("Sounds/select.wav"); }
unsigned SoundManager::playWelcome() { return playVoice("Sounds/welcome.wav"); }
unsigned SoundManager::playVoiceOver(const std::string& file) { return playVoice(file); }

unsigned SoundManager::playGuidance(const std::string& file) {
    if (!audio().isEffectPlaying(voiceEffectId)) {
        dropWaitingGuidance();
        return voiceEffectId = audio().playEffect(file, false);
    }
    // Overwriting the name is enough to replace an older waiting line, because the timer's call
    // reads it only once the voice has ended.
    waitingGuidance_ = file;
    scheduler().schedule([this](float) { playWaitingGuidance(); }, this, kGuidanceTimer, 0,
                         engine::Scheduler::kRepeatForever, 0, false);
    return 0;
}

void SoundManager::playWaitingGuidance() {
    if (audio().isEffectPlaying(voiceEffectId)) return;
    // Copied because dropWaitingGuidance clears the member; without the copy an empty name would
    // be played.
    const std::string file = waitingGuidance_;
    dropWaitingGuidance();
    voiceEffectId = audio().playEffect(file, false);
}

// Clears the name and the timer together. It is also called when nothing waits, as playVoice does
// before each line.
void SoundManager::dropWaitingGuidance() {
    waitingGuidance_.clear();
    scheduler().unschedule(kGuidanceTimer, this);
}

void SoundManager::stopCream() { audio().stopEffect(creamEffectId); }
void SoundManager::stopShower() { audio().stopEffect(showerEffectId); }
void SoundManager::stopRazor() { audio().stopEffect(razorEffectId); }
