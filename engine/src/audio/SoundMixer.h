#pragma once
// Sound effects on numbered channels and one music stream, mixed into signed
// 16-bit stereo at 44.1 kHz.
//
// mix() fills a buffer with the next stretch of the mix; open() gives the mixer
// an SDL audio device whose callback calls it on the audio thread. Effects are
// converted to the mix's format once, when loaded; music keeps its file's
// format and is converted while it plays, so a long piece starts at once.
// Volumes run from 0 to kMaxVolume. The sum goes through a look-ahead peak
// limiter (PeakLimiter.h), so however many sounds coincide its peaks stay at
// kCeiling (-0.3 dBFS) and nothing clips; the mix comes out kLookaheadFrames
// (2 ms) after it was mixed.
//
// Calls come from one thread. The audio thread shares the state under the
// device's lock. The finished handler is told once of each sound that stops
// on a channel: on the audio thread when the sound ends by itself, on the
// caller's inside play() or halt() when they cut it off.

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/PeakLimiter.h"

namespace engine {

class SoundMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxVolume = 128;
    // For halt() and setVolume(): every channel.
    static constexpr int kAllChannels = -1;
    // The limiter's: the highest sample, 10^(-0.3/20) of full scale rounded
    // down; how long the gain takes to fall before a peak; the time constant
    // of its way back.
    static constexpr int32_t kCeiling = 31600;
    static constexpr int kLookaheadFrames = kRate / 500;
    static constexpr int kReleaseFrames = kRate / 10;

    // Interleaved stereo frames in the mix's format.
    struct Sound {
        std::vector<int16_t> samples;
    };
    using FinishedHandler = void (*)(int channel);

    // Mixes only when mix() is called. With `lookaheadFrames` 0 the mix comes
    // out in the call that mixes it, its gain falling at a peak itself.
    SoundMixer(int channels, FinishedHandler onFinished, int lookaheadFrames = kLookaheadFrames);
    // Playing on the current SDL audio driver's default device; null, with
    // SDL's error set, when none opens.
    static std::unique_ptr<SoundMixer> open(int channels, FinishedHandler onFinished);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // A WAV file in the mix's format; null, with SDL's error set, when it is
    // no WAV SDL can read.
    static std::shared_ptr<const Sound> loadSound(const std::string& path);
    static double secondsOf(const Sound& sound);

    // --- effects
    // Starts the sound on the channel from its beginning, cutting off what
    // played there.
    void play(int channel, std::shared_ptr<const Sound> sound, bool loop);
    void halt(int channel);
    bool isPlaying(int channel) const;
    int playingChannels() const;
    void setVolume(int channel, int volume);
    int volume(int channel) const;

    // --- music
    // Replaces the music with that file from its start. False, with SDL's
    // error set and the music left as it was, when the file cannot be read.
    bool playMusic(const std::string& path, bool loop);
    // Reads the file now, so that the next playMusic() of the same path
    // starts without reading it (a first screen's music read while the host
    // starts). False as playMusic() would be.
    bool preloadMusic(const std::string& path);
    void haltMusic();
    void pauseMusic();
    void resumeMusic();
    // Also while paused, until it ends or is halted.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    void setMusicVolume(int volume);
    int musicVolume() const;

    // The next out.size() samples of the mix (whole frames).
    void mix(std::span<int16_t> out);

private:
    class Music;
    struct Channel {
        std::shared_ptr<const Sound> sound;  // kept after it ends, so the audio thread never frees it
        size_t position = 0;                 // the next sample
        bool loop = false;
        bool playing = false;
        int volume = kMaxVolume;
    };
    class Lock;

    static void SDLCALL fill(void* mixer, Uint8* stream, int bytes);
    void mixLocked(std::span<int16_t> out);
    void mixChannel(int index, std::span<int32_t> sum);
    void mixMusic(std::span<int32_t> sum);
    // Stops a playing channel and tells the handler.
    void stop(int index);

    SDL_AudioDeviceID device_ = 0;
    FinishedHandler onFinished_;
    std::vector<Channel> channels_;
    std::unique_ptr<Music> music_;
    // Read by preloadMusic(); only the thread that plays music touches them.
    std::unique_ptr<Music> preloaded_;
    std::string preloadedPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    int musicVolume_ = kMaxVolume;
    // Room for one device buffer, made before the audio thread needs it.
    std::vector<int32_t> sum_;
    std::vector<int16_t> musicSamples_;
    PeakLimiter limiter_;
};

// The arithmetic of mix(), on plain buffers.
namespace mixing {
// Adds in, scaled by volume / kMaxVolume, to sum.
void accumulate(std::span<int32_t> sum, std::span<const int16_t> in, int volume);
}  // namespace mixing

}  // namespace engine
