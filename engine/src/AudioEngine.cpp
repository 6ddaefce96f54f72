/*
 * Plays one piece of music and many overlapping effects through SDL2_mixer, and keeps the same
 * bookkeeping when there is no device. Play and preload calls resolve the file first and open the
 * device only then, so a missing file opens nothing. Each channel has two counters, gFinished,
 * advanced by the mixer's callback, and started_, advanced by playEffect(); comparing them tells
 * which effects are over. The state queries call reconcile() first to drop what has ended. Loaded
 * effects stay cached by full path until unloadEffect() or end().
 */
#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>

#include "SharedLibrary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Allocated when the device opens; freeChannel() adds more when all of them are busy.
constexpr int kFirstChannels = 16;

// How many sounds have finished on each channel, counted by the mixer's
// callback (on the audio thread, or inside a halt on ours). Sounds on a channel
// finish in the order they started, so the n-th sound started there is over
// once the count reaches n, and the channel is free once the count has caught
// up with the starts: no callback can still be on its way then.
std::array<std::atomic<unsigned>, AudioEngine::kMaxChannels> gFinished{};

// SDL2_mixer, opened on first use rather than linked: it and the codecs and
// synthesizers it brings would add their loading to every start.
struct MixerLibrary {
    // decltype takes only the type from the header and does not use the function, so the pointers
    // match the library's signatures without linking to it.
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
};

// Null (with a log line, once) when the library or one of its functions is missing.
const MixerLibrary* openMixer() {
    // The initializer runs once per process, so a failed load is remembered as null and not tried
    // again, even after end().
    static const MixerLibrary* opened = []() -> const MixerLibrary* {
        void* library = shared_library::open("libSDL2_mixer-2.0.so.0", "AudioEngine");
        if (!library) return nullptr;
        static MixerLibrary m;
        // The chain stops at the first missing name and leaves the later pointers null, which is
        // why an incomplete table is not handed out.
        bool complete = shared_library::bind(library, "Mix_OpenAudio", m.OpenAudio) &&
                        shared_library::bind(library, "Mix_AllocateChannels", m.AllocateChannels) &&
                        shared_library::bind(library, "Mix_ChannelFinished", m.ChannelFinished) &&
                        shared_library::bind(library, "Mix_Volume", m.Volume) &&
                        shared_library::bind(library, "Mix_VolumeMusic", m.VolumeMusic) &&
                        shared_library::bind(library, "Mix_CloseAudio", m.CloseAudio) &&
                        shared_library::bind(library, "Mix_HaltChannel", m.HaltChannel) &&
                        shared_library::bind(library, "Mix_HaltMusic", m.HaltMusic) &&
                        shared_library::bind(library, "Mix_FreeChunk", m.FreeChunk) &&
                        shared_library::bind(library, "Mix_FreeMusic", m.FreeMusic) &&
                        shared_library::bind(library, "Mix_LoadMUS", m.LoadMUS) &&
                        shared_library::bind(library, "Mix_PlayMusic", m.PlayMusic) &&
                        shared_library::bind(library, "Mix_PauseMusic", m.PauseMusic) &&
                        shared_library::bind(library, "Mix_ResumeMusic", m.ResumeMusic) &&
                        shared_library::bind(library, "Mix_QuerySpec", m.QuerySpec) &&
                        shared_library::bind(library, "Mix_PlayingMusic", m.PlayingMusic) &&
                        shared_library::bind(library, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
                        shared_library::bind(library, "Mix_PlayChannelTimed", m.PlayChannelTimed);
        if (!complete) {
            log("AudioEngine: SDL2_mixer lacks a function the engine needs");
            return nullptr;
        }
        return &m;
    }();
    return opened;
}

// Only called with a device open, which the library's presence comes before.
const MixerLibrary& mixer() { return *openMixer(); }

// May run on the audio thread, so it touches nothing but an atomic counter and makes no mixer
// call.
void onChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioEngine::kMaxChannels) gFinished[static_cast<size_t>(channel)]++;
}

// Maps 0 to 1 onto the mixer's whole steps: with a maximum of 128, 0.5 gives 64.
int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// NaN counts as silence. std::clamp would let it through, and lround has no defined result for it.
float clamp01(float v) { return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

}  // namespace

// Holds the mixer's raw pointers, which have no destructor: whoever drops one must first pass it
// to FreeMusic or FreeChunk.
struct AudioEngine::Sounds {
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> chunks;  // by full path
};

AudioEngine::AudioEngine() : sounds_(std::make_unique<Sounds>()) {}

AudioEngine::~AudioEngine() = default;

// The instance is never deleted, so nothing is torn down at exit; end() is what releases the
// device and the sounds.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

// --- device

bool AudioEngine::loadLibrary() { return openMixer() != nullptr; }

// Tries once until end() clears tried_, so a machine without sound does not repeat the attempt and
// its log lines at each effect.
void AudioEngine::ensureOpen() {
    if (tried_) return;
    tried_ = true;
    if (!deviceAllowed_) {
        log("AudioEngine: audio device switched off; keeping state only");
        return;
    }
    if (!openMixer()) return;  // no sound; the state is still kept
    if (openDevice(nullptr)) return;
    log("AudioEngine: no audio device (%s); using the dummy driver", SDL_GetError());
    // The variable steers SDL when openDevice() starts the audio subsystem itself; the driver
    // argument covers a subsystem that is already running on another driver. The dummy driver
    // consumes sound silently, so effects still finish and their callbacks arrive.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!openDevice("dummy")) log("AudioEngine: no audio at all (%s); keeping state only", SDL_GetError());
}

bool AudioEngine::openDevice(const char* driver) {
    // SDL counts these initializations, so each failure below gives its own back with
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Whoever else holds the audio subsystem may keep it on the failing driver.
    const char* current = SDL_GetCurrentAudioDriver();
    if (driver && (!current || SDL_strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) {
        // Copied before the subsystem is quit, which may overwrite SDL's error text, then put back
        // for the caller's log line.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Mix_GetError is a macro for SDL_GetError, so it works without an entry in MixerLibrary.
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", why.c_str());
        return false;
    }
    open_ = true;
    channels_ = mixer().AllocateChannels(kFirstChannels);
    // gFinished keeps counting across devices. Levelling started_ with it makes every channel free
    // at the start, and doing so before the callback is installed means no count can move
    // meanwhile.
    for (size_t c = 0; c < started_.size(); ++c) started_[c] = gFinished[c].load();
    mixer().ChannelFinished(onChannelFinished);
    // Channel -1 means all of them. Volumes set before the device existed take effect here.
    mixer().Volume(-1, mixerVolume(effectsVolume_));
    mixer().VolumeMusic(mixerVolume(musicVolume_));
    return true;
}

void AudioEngine::closeDevice() {
    if (!open_) return;
    // Removed first, so that sounds cut off by the closing are not counted.
    mixer().ChannelFinished(nullptr);
    mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    channels_ = 0;
}

std::string AudioEngine::getDriverName() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

// Sounds are halted, then freed, and the device is closed last. Without a device the music is null
// and the cache empty, so no mixer function is reached. lastId_ is left alone, so ids handed out
// earlier do not come to mean new effects.
void AudioEngine::end() {
    if (open_) {
        mixer().HaltChannel(-1);
        mixer().HaltMusic();
    }
    freeMusic();
    for (auto& [path, chunk] : sounds_->chunks) mixer().FreeChunk(chunk);
    sounds_->chunks.clear();
    closeDevice();
    // Lets the next play or preload open a device again.
    tried_ = false;
    effects_.clear();
    musicFile_.clear();
    musicLoop_ = false;
    musicState_ = MusicState::Stopped;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

// --- music

void AudioEngine::freeMusic() {
    if (sounds_->music) mixer().FreeMusic(sounds_->music);
    sounds_->music = nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: music %s not found", file.c_str());
        return;
    }
    ensureOpen();
    if (open_) {
        // Loaded before the old music is touched: a file that cannot be loaded leaves the current
        // music playing and its state unchanged.
        Mix_Music* next = mixer().LoadMUS(path.c_str());
        if (!next) {
            log("AudioEngine: cannot load music %s: %s", file.c_str(), Mix_GetError());
            return;
        }
        mixer().HaltMusic();
        freeMusic();
        sounds_->music = next;
        // -1 repeats without end, 0 plays once.
        if (mixer().PlayMusic(sounds_->music, loop ? -1 : 0) != 0) {
            log("AudioEngine: cannot play music %s: %s", file.c_str(), Mix_GetError());
            freeMusic();
            // The old music is already freed at this point, so the state names the new file and
            // reads stopped.
            musicFile_ = file;
            musicState_ = MusicState::Stopped;
            return;
        }
    }
    // Also reached without a device: the music then counts as playing until it is paused, stopped
    // or reset, since reconcile() asks the mixer only when one is open.
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void AudioEngine::pauseBackgroundMusic() {
    // Music that ended by itself must become Stopped here, or it would be marked Paused and could
    // later be resumed with nothing to play.
    reconcile();
    if (musicState_ != MusicState::Playing) return;
    if (open_) mixer().PauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    reconcile();
    if (musicState_ != MusicState::Paused) return;
    if (open_) mixer().ResumeMusic();
    musicState_ = MusicState::Playing;
}

// musicFile_ keeps the name of the stopped music.
void AudioEngine::stopBackgroundMusic() {
    if (open_) mixer().HaltMusic();
    freeMusic();
    musicState_ = MusicState::Stopped;
}

bool AudioEngine::isBackgroundMusicPlaying() { return getMusicState() == MusicState::Playing; }

AudioEngine::MusicState AudioEngine::getMusicState() {
    reconcile();
    return musicState_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is kept even without a device, and openDevice() applies it later.
    musicVolume_ = clamp01(volume);
    if (open_) mixer().VolumeMusic(mixerVolume(musicVolume_));
}

// --- effects

double AudioEngine::secondsOf(const Mix_Chunk* chunk) const {
    // The mixer converts a chunk to the device's format on loading, so its byte length divided by
    // the device's byte rate gives seconds. At 44100 Hz, 2 channels and 16 bits the rate is 176400
    // bytes per second, so 88200 bytes last 0.5 seconds. Gives 0 when the format is unknown.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !mixer().QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
}

bool AudioEngine::isAlive(const Effect& e) const {
    // On a time source a one-shot effect lasts as long as its sound.
    if (timeSource_ && !e.loop) return timeSource_() < e.started + e.duration;
    // No channel means the effect was started without a device: a loop lives until it is stopped,
    // a one-shot is over at once.
    if (e.channel < 0) return e.loop;
    // An effect that was the 4th start on its channel is alive while the finished count is 3 or
    // less, and over when it reaches 4, even if a later sound is already playing there.
    return gFinished[static_cast<size_t>(e.channel)].load() < e.order;
}

// Brings the bookkeeping up to date with what the mixer has finished. Paused music still counts as
// playing to PlayingMusic, so a pause is not mistaken for the end.
void AudioEngine::reconcile() {
    std::erase_if(effects_, [this](const Effect& e) { return !isAlive(e); });
    if (open_ && musicState_ != MusicState::Stopped && !mixer().PlayingMusic()) {
        freeMusic();
        musicState_ = MusicState::Stopped;
    }
}

Mix_Chunk* AudioEngine::chunkFor(const std::string& path) {
    auto it = sounds_->chunks.find(path);
    if (it != sounds_->chunks.end()) return it->second;
    // The mixer loses a stream it was told to close when it cannot read a
    // short file, so the stream stays ours.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The 0 tells the mixer not to close the stream, so it is closed below whether or not the load
    // worked.
    Mix_Chunk* chunk = file ? mixer().LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) {
        log("AudioEngine: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // The cache owns the chunk from here on. Failures are not cached, so the next call reads the
    // file again.
    sounds_->chunks.emplace(path, chunk);
    return chunk;
}

// Takes the lowest free channel, or grows the set by doubling up to kMaxChannels. With 16 busy
// channels it asks for 32 and hands out number 16, the first new one. Gives -1 when the set cannot
// grow.
int AudioEngine::freeChannel() {
    for (int c = 0; c < channels_; ++c)
        if (gFinished[static_cast<size_t>(c)].load() == started_[static_cast<size_t>(c)]) return c;
    if (channels_ >= kMaxChannels) return -1;
    int first = channels_;
    channels_ = mixer().AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    mixer().Volume(-1, mixerVolume(effectsVolume_));  // new channels start at full volume
    return channels_ > first ? first : -1;
}

// Returns 0 when the file is missing, cannot be loaded or finds no channel. Without a device it
// still hands out an id.
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    reconcile();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: effect %s not found", file.c_str());
        return 0;
    }
    ensureOpen();
    Effect e{0, file, path, loop, -1, 0};
    if (open_) {
        Mix_Chunk* chunk = chunkFor(path);
        if (!chunk) return 0;
        int channel = freeChannel();
        if (channel < 0) {
            log("AudioEngine: no free channel for %s", file.c_str());
            return 0;
        }
        if (mixer().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
            log("AudioEngine: cannot play effect %s: %s", file.c_str(), Mix_GetError());
            return 0;
        }
        e.channel = channel;
        // Counted only after the start succeeded; counting a failed one would leave the channel
        // busy for good, as no callback would follow. A very short sound may finish before this
        // line, and the count has then already reached order.
        e.order = ++started_[static_cast<size_t>(channel)];
        e.duration = secondsOf(chunk);
    }
    if (timeSource_) e.started = timeSource_();
    e.id = ++lastId_;
    // An effect that is already over is not listed, but the caller still gets its id, which simply
    // reads as not playing.
    if (isAlive(e)) effects_.push_back(std::move(e));
    return lastId_;
}

void AudioEngine::stopEffect(unsigned id) {
    // Ended effects leave the list first, so an old id finds nothing and halts nothing.
    reconcile();
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; });
    if (it == effects_.end()) return;
    // Halting fires the finished callback, which lets the channel count as free again.
    if (it->channel >= 0) mixer().HaltChannel(it->channel);
    effects_.erase(it);
}

void AudioEngine::stopAllEffects() {
    if (open_) mixer().HaltChannel(-1);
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

// Fills the cache ahead of time, so that a later playEffect() need not read and decode the file.
void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("AudioEngine: effect %s not found", file.c_str());
        return;
    }
    ensureOpen();
    if (open_) chunkFor(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return;
    reconcile();
    // Every effect using the chunk is halted before the chunk is freed below, because the mixer
    // reads from its memory while it plays. The predicate does the halting as it picks the entries
    // to erase.
    std::erase_if(effects_, [&path](const Effect& e) {
        if (e.path != path) return false;
        if (e.channel >= 0) mixer().HaltChannel(e.channel);
        return true;
    });
    auto it = sounds_->chunks.find(path);
    if (it == sounds_->chunks.end()) return;
    // A cached chunk implies an open device, so mixer() may be used here without asking open_.
    mixer().FreeChunk(it->second);
    sounds_->chunks.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    // Reaches sounds that are already playing as well as later ones.
    if (open_) mixer().Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
