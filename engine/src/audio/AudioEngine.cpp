/*
 * Plays one piece of music and many short effects through a SoundMixer, and keeps its own record
 * of what is playing. The device is opened on first need; if that fails, the record is still kept,
 * so callers get consistent answers without sound. Effects end on the audio thread, which only
 * raises a counter per channel, and reconcile later drops the finished ones on the caller's side.
 * Methods that depend on what is still playing therefore call reconcile first.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>

#include "audio/SoundMixer.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// How many sounds have finished on each channel, counted by the mixer's
// callback (on the audio thread, or inside a halt on ours). Sounds on a channel
// finish in the order they started, so the n-th sound started there is over
// once the count reaches n, and the channel is free once the count has caught
// up with the starts: no callback can still be on its way then.
std::array<std::atomic<unsigned>, AudioEngine::kMaxChannels> gFinished{};

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioEngine::kMaxChannels) gFinished[static_cast<size_t>(channel)]++;
}

int mixerVolume(float v) { return static_cast<int>(std::lround(v * SoundMixer::kMaxVolume)); }

// NaN is replaced first, because clamp would let it through and rounding it to a mixer volume has
// no defined result.
float clamp01(float v) { return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

}  // namespace

struct AudioEngine::Sounds {
    std::unique_ptr<SoundMixer> mixer;
    std::map<std::string, std::shared_ptr<const SoundMixer::Sound>> effects;  // by full path

    // Loaded on first use; null, logged, for a file that is no sound.
    std::shared_ptr<const SoundMixer::Sound> effect(const std::string& path) {
        auto it = effects.find(path);
        if (it != effects.end()) return it->second;
        std::shared_ptr<const SoundMixer::Sound> sound = SoundMixer::loadSound(path);
        // A failure is not stored in the map, so a later call tries the file again.
        if (!sound) {
            log("AudioEngine: cannot load effect %s: %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        effects.emplace(path, sound);
        return sound;
    }
};

const SoundMixer* mixerOf(const AudioEngine& audio) { return audio.sounds_->mixer.get(); }

AudioEngine::AudioEngine() : sounds_(std::make_unique<Sounds>()) {}

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    // Never deleted, so it stays valid for code that runs during static destruction.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

// --- device

bool AudioEngine::hasDevice() const { return sounds_->mixer != nullptr; }

// Tries once and remembers that it tried, so a machine without audio does not attempt to open the
// device on every sound. end() clears the flag, and the next use tries again.
void AudioEngine::ensureOpen() {
    if (tried_) return;
    tried_ = true;
    if (!deviceAllowed_) {
        log("AudioEngine: audio device switched off; keeping state only");
        return;
    }
    if (openDevice(nullptr)) return;
    log("AudioEngine: no audio device (%s); using the dummy driver", SDL_GetError());
    // Must be set before the second attempt, since SDL reads this variable when it starts the
    // audio subsystem.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!openDevice("dummy")) log("AudioEngine: no audio at all (%s); keeping state only", SDL_GetError());
}

bool AudioEngine::openDevice(const char* driver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Whoever else holds the audio subsystem may keep it on the failing driver.
    const char* current = SDL_GetCurrentAudioDriver();
    if (driver && (!current || SDL_strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) {
        // The message is copied because shutting the subsystem down may replace it, and the caller
        // logs SDL_GetError afterwards.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    // Lines the start counts up with the finish counts, so all channels begin free. A channel
    // whose count stands at 7 gets 7 here, and its next sound has order 8.
    for (size_t c = 0; c < started_.size(); ++c) started_[c] = gFinished[c].load();
    sounds_->mixer = SoundMixer::open(kMaxChannels, onChannelFinished);
    if (!sounds_->mixer) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    sounds_->mixer->setVolume(SoundMixer::kAllChannels, mixerVolume(effectsVolume_));
    sounds_->mixer->setMusicVolume(mixerVolume(musicVolume_));
    return true;
}

void AudioEngine::closeDevice() {
    if (!sounds_->mixer) return;
    // The mixer goes before the subsystem it plays through. The quit then balances the init made
    // in openDevice.
    sounds_->mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioEngine::getDriverName() const {
    const char* name = hasDevice() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

// Returns to the state before first use, with volumes at full. Playback is halted before the
// cached sounds are dropped. lastId_ is not reset, so an id from before does not match an effect
// started afterwards.
void AudioEngine::end() {
    if (SoundMixer* mixer = sounds_->mixer.get()) {
        mixer->halt(SoundMixer::kAllChannels);
        mixer->haltMusic();
    }
    sounds_->effects.clear();
    closeDevice();
    tried_ = false;
    effects_.clear();
    musicFile_.clear();
    musicLoop_ = false;
    musicState_ = MusicState::Stopped;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

// --- music

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: music %s not found", file.c_str());
        return;
    }
    ensureOpen();
    // A failed load returns before the fields change, so they go on describing the earlier music.
    // Without a mixer the music is simply recorded as playing.
    if (sounds_->mixer && !sounds_->mixer->playMusic(path, loop)) {
        log("AudioEngine: cannot load music %s: %s", file.c_str(), SDL_GetError());
        return;
    }
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return;
    ensureOpen();
    if (sounds_->mixer && !sounds_->mixer->preloadMusic(path))
        log("AudioEngine: cannot load music %s: %s", file.c_str(), SDL_GetError());
}

void AudioEngine::pauseBackgroundMusic() {
    // Music that has ended by itself must be noticed first, or it would be marked as paused and
    // could later be resumed.
    reconcile();
    if (musicState_ != MusicState::Playing) return;
    if (sounds_->mixer) sounds_->mixer->pauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    reconcile();
    if (musicState_ != MusicState::Paused) return;
    if (sounds_->mixer) sounds_->mixer->resumeMusic();
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
    if (sounds_->mixer) sounds_->mixer->haltMusic();
    musicState_ = MusicState::Stopped;
}

bool AudioEngine::isBackgroundMusicPlaying() { return getMusicState() == MusicState::Playing; }

AudioEngine::MusicState AudioEngine::getMusicState() {
    reconcile();
    return musicState_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (sounds_->mixer) sounds_->mixer->setMusicVolume(mixerVolume(musicVolume_));
}

// --- effects

bool AudioEngine::isAlive(const Effect& e) const {
    // On a time source a one-shot effect lasts as long as its sound.
    if (timeSource_ && !e.loop) return timeSource_() < e.started + e.duration;
    // Without a channel nothing will report an end: a loop counts as playing until it is stopped,
    // a one-shot as over at once.
    if (e.channel < 0) return e.loop;
    // The sound with order 5 is alive while the count is 4 or less, and over as soon as its own
    // finish raises it to 5.
    return gFinished[static_cast<size_t>(e.channel)].load() < e.order;
}

void AudioEngine::reconcile() {
    std::erase_if(effects_, [this](const Effect& e) { return !isAlive(e); });
    SoundMixer* mixer = sounds_->mixer.get();
    if (mixer && musicState_ != MusicState::Stopped && !mixer->isMusicPlaying()) {
        mixer->haltMusic();  // frees it
        musicState_ = MusicState::Stopped;
    }
}

// Picks the lowest channel whose finishes equal its starts, or -1 when all are busy. No playing
// sound is cut off to make room.
int AudioEngine::freeChannel() const {
    for (size_t c = 0; c < started_.size(); ++c)
        if (gFinished[c].load() == started_[c]) return static_cast<int>(c);
    return -1;
}

// Returns an id for the other effect calls, or 0 when the file is not found, cannot be loaded or
// gets no channel.
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    reconcile();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: effect %s not found", file.c_str());
        return 0;
    }
    ensureOpen();
    Effect e{0, file, path, loop, -1, 0};
    if (SoundMixer* mixer = sounds_->mixer.get()) {
        std::shared_ptr<const SoundMixer::Sound> sound = sounds_->effect(path);
        if (!sound) return 0;
        int channel = freeChannel();
        if (channel < 0) {
            log("AudioEngine: no free channel for %s", file.c_str());
            return 0;
        }
        e.channel = channel;
        // Counted before play, so the finish callback cannot overtake the start count, however
        // short the sound is.
        e.order = ++started_[static_cast<size_t>(channel)];
        e.duration = SoundMixer::secondsOf(*sound);
        mixer->play(channel, std::move(sound), loop);
    }
    if (timeSource_) e.started = timeSource_();
    e.id = ++lastId_;
    // A one-shot with no device and no time source is over already: the caller still gets a valid
    // id, but nothing is listed.
    if (isAlive(e)) effects_.push_back(std::move(e));
    return lastId_;
}

void AudioEngine::stopEffect(unsigned id) {
    // Drops finished effects first, so that the halt below does not hit a newer sound that has
    // taken over the channel.
    reconcile();
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; });
    if (it == effects_.end()) return;
    // A channel is handed out only when a mixer exists, so the mixer is used here without a check.
    if (it->channel >= 0) sounds_->mixer->halt(it->channel);
    effects_.erase(it);
}

void AudioEngine::stopAllEffects() {
    if (sounds_->mixer) sounds_->mixer->halt(SoundMixer::kAllChannels);
    effects_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    reconcile();
    return std::any_of(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; });
}

std::vector<AudioEngine::PlayingEffect> AudioEngine::getPlayingEffects() {
    reconcile();
    std::vector<PlayingEffect> out;
    out.reserve(effects_.size());
    for (const auto& e : effects_) out.push_back({e.id, e.file, e.loop});
    return out;
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: effect %s not found", file.c_str());
        return;
    }
    ensureOpen();
    if (sounds_->mixer) sounds_->effect(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return;
    reconcile();
    // Every playing instance of the file is halted and removed before the sound leaves the cache.
    // Paths are compared, so two names that resolve to the same file count as one.
    std::erase_if(effects_, [this, &path](const Effect& e) {
        if (e.path != path) return false;
        if (e.channel >= 0) sounds_->mixer->halt(e.channel);
        return true;
    });
    sounds_->effects.erase(path);
}

void AudioEngine::setEffectsVolume(float volume) {
    // Stored even without a mixer; openDevice applies the stored value when a device is opened
    // later.
    effectsVolume_ = clamp01(volume);
    if (sounds_->mixer) sounds_->mixer->setVolume(SoundMixer::kAllChannels, mixerVolume(effectsVolume_));
}

}  // namespace engine
