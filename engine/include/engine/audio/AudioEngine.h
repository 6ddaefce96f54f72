#pragma once
// Background music on one channel and sound effects with ids.
//
// The engine keeps its own account of what plays, so the state can be asked
// for even when no audio device could be opened: the current music file and
// whether it plays, is paused or stopped, and the effects now playing. Effect
// ids are unique for the run and never reused, so stopping the id of an effect
// that has ended stops nothing else. An effect that ends by itself leaves the
// list the next time the engine is asked or called.
//
// The device opens on first use. When no driver can open one, the silent
// dummy driver is used, which plays in real time; should even that fail, the
// state is still kept: music follows the calls, looping effects stay listed
// until stopped, and one-shot effects end at once.
//
// Main thread only. Files are found through FileUtils; a missing file is
// logged and plays nothing.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SoundMixer;

class AudioEngine {
public:
    enum class MusicState { Stopped, Playing, Paused };

    struct PlayingEffect {
        unsigned id;
        std::string file;  // as the caller gave it
        bool loop;
    };

    // Effects that can sound at once.
    static constexpr int kMaxChannels = 256;

    static AudioEngine* getInstance();

    // --- music
    // Replaces whatever music plays. A missing file leaves everything as it was.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Opens the device and reads the file now, so that the next
    // playBackgroundMusic() of it starts without waiting for either.
    void preloadBackgroundMusic(const std::string& file);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    MusicState getMusicState();
    // The file last given to playBackgroundMusic, "" before any.
    const std::string& getMusicFile() const { return musicFile_; }
    // The loop flag the music was last started with.
    bool isMusicLooping() const { return musicLoop_; }
    // 0..1, clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects
    // The new effect's id, or 0 when nothing plays (missing file, no channel).
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id);
    // In the order they started.
    std::vector<PlayingEffect> getPlayingEffects();
    void preloadEffect(const std::string& file);
    // Stops the effects playing that file, then frees it.
    void unloadEffect(const std::string& file);
    // 0..1, clamped; applies to the effects now playing as well.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // --- device
    // False keeps the device closed from the next opening on (a silent run
    // that still keeps the state).
    void setDeviceAllowed(bool allowed) { deviceAllowed_ = allowed; }
    // Whether a device is open (it opens on first use).
    bool hasDevice() const;
    // The SDL audio driver in use, "" without a device.
    std::string getDriverName() const;

    // Judges whether a one-shot effect still plays by this clock (seconds)
    // and the sound's length instead of the device, so a run in fixed-step
    // game time sees the same effects every time. Empty: the device decides.
    void setTimeSource(std::function<double()> now) { timeSource_ = std::move(now); }

    // Stops everything, frees every sound and closes the device; music, effect
    // list and volumes start afresh. Effect ids go on counting.
    void end();

private:
    struct Effect {
        unsigned id;
        std::string file;
        std::string path;
        bool loop;
        int channel;          // -1 without a device
        unsigned order;       // the n-th sound started on its channel
        double started = 0;   // on the time source, when one is set
        double duration = 0;  // seconds of sound, 0 when unknown
    };
    // The mixer on the open device and each effect's sound.
    struct Sounds;
    // The engine's own tests look at what the mixer plays; null without a device.
    friend const SoundMixer* mixerOf(const AudioEngine& audio);

    AudioEngine();
    ~AudioEngine();
    void ensureOpen();
    // On the given SDL audio driver, or the one SDL picks for null.
    bool openDevice(const char* driver);
    void closeDevice();
    // Drops the effects whose channel has finished, and notes music that ended.
    void reconcile();
    bool isAlive(const Effect& e) const;
    // A channel with nothing on it; -1 when all are busy.
    int freeChannel() const;

    bool tried_ = false;  // the device was tried since the last end()
    bool deviceAllowed_ = true;
    std::array<unsigned, kMaxChannels> started_{};  // sounds started per channel

    std::function<double()> timeSource_;
    std::string musicFile_;
    bool musicLoop_ = false;
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;

    std::vector<Effect> effects_;
    float effectsVolume_ = 1.0f;
    std::unique_ptr<Sounds> sounds_;
    unsigned lastId_ = 0;
};

}  // namespace engine
